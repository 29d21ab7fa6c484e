// Reading the .lfm text format into a Document.
//
// The grammar, as the format's own writer produces it and as hand-edited files hold it:
//   file     = [BOM] block
//   block    = ("object" | "inherited" | "inline") [name ":"] class ["[" integer "]"]
//              {property} {block} "end"
//   property = dotted-name "=" value
//   value    = integer | "$"hex | number | string | identifier | "[" [element {"," element}] "]"
//            | "(" {value} ")" | "<" {"item" {property} "end"} ">" | "{" {hex digit} "}"
//   string   = piece {piece} {"+" piece {piece}}, a piece being 'quoted' ('' for a quote) or
//              #code (decimal or #$hex, a Unicode code point; a UTF-16 pair of codes is one)
// Blanks and `//` comments stand between any two parts. Names and keywords are ASCII and compared
// whatever their case; quoted text is UTF-8.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "formats/lfm/Document.h"
#include "formats/lfm/LfmError.h"

namespace deskside::lfm {

/// Largest file read: a bigger one is refused before it is read.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(64) << 20;
/// Deepest nesting of blocks, lists and collections together.
inline constexpr int kMaxDepth = 64;

/// Reads a whole text. Throws LfmError naming file and the line of the first fault.
Document readLfm(std::string text, std::string file);

/// Reads a file (at most kMaxFileBytes). Throws LfmError for a file that cannot be read or holds
/// a fault.
Document readLfmFile(const std::filesystem::path& file);

}  // namespace deskside::lfm
