// UTF-8, as the format's quoted text is.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace deskside::lfm {

/// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past
/// U+10FFFF).
bool validUtf8(std::string_view s);
/// Appends the UTF-8 bytes of a code point (at most U+10FFFF, no surrogate).
void appendUtf8(std::string& out, std::uint32_t code);

}  // namespace deskside::lfm
