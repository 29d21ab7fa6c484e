// Host action and menu ids, with their names for scenarios and logs.
#pragma once
#include <optional>
#include <string>

namespace deskside {

namespace act {
inline constexpr int dataBeginEdit = 1;
inline constexpr int dataEndEdit = 2;
inline constexpr int dataInsertRecord = 3;
inline constexpr int dataDeleteRecord = 4;
inline constexpr int dataPostRecord = 5;
inline constexpr int editEnterPersistFieldView = 6;
inline constexpr int editProperties = 7;
inline constexpr int MoveDown = 20;
inline constexpr int MoveUp = 21;
inline constexpr int MoveScrollPageDown = 22;
inline constexpr int MoveScrollPageUp = 23;
inline constexpr int MoveScrollDown = 24;
inline constexpr int MoveScrollUp = 25;
inline constexpr int MoveEnd = 26;
inline constexpr int MoveBegin = 27;
}  // namespace act

/// Custom actions are UserAction + n; a tool's own menu commands UserMenu + n.
inline constexpr int UserAction = 2048;
inline constexpr int UserMenu = 8192;

std::optional<int> actionByName(const std::string& name);
std::string actionName(int id);

}  // namespace deskside
