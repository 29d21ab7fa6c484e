// Table, alias and file names as the host writes them (":PROP:COMMCLAS.DB"), taken apart and
// checked before any of them comes near the file system.
//
// File names on disk are matched whatever their case, as the host's own file system does:
// a table "COMMCLAS" finds COMMCLAS.DB as well as commclas.db.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace deskside::data {

/// A name split at its alias: ":PROP:COMMCLAS.DB" gives {"PROP", "COMMCLAS.DB"}; a name
/// without a leading colon has no alias ({"", name}).
struct AliasedName {
  std::string alias;
  std::string rest;
};

/// Splits off a leading ":ALIAS:"; nullopt when the alias is not closed or empty.
std::optional<AliasedName> splitAlias(const std::string& name);

/// An alias as the host accepts it in `Database::open`: "PROP", ":PROP:" or ":PROP".
std::string bareAlias(const std::string& alias);

/// True for a plain file name that stays in its directory: not empty, no separators, no
/// drive colon, no "..", no NUL or other control characters.
bool isSafeFileName(std::string_view name);

/// Adds ".DB" when the name has no extension.
std::string withTableExtension(const std::string& name);

bool equalsNoCase(std::string_view a, std::string_view b);
std::string upperCase(std::string_view s);

/// Glob with * and ?, letters matched whatever their case.
bool globMatchNoCase(std::string_view pattern, std::string_view name);

/// The entry of dir whose name equals name whatever its case (the exact spelling first);
/// nullopt when there is none or dir cannot be read.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& dir, const std::string& name);

}  // namespace deskside::data
