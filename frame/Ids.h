// Identifiers the host hands out for its objects. 0 is never a valid id.
#pragma once
#include <cstdint>

namespace deskside {
using WinId = std::int64_t;
using ObjId = std::int64_t;
using CursorId = std::int64_t;
using SessionId = std::int64_t;
using DatabaseId = std::int64_t;
using LibraryId = std::int64_t;
}  // namespace deskside
