// Where a batch command's results go when it is given several files: which results may not be
// written where they would land (over an input still to be read, over another file's result),
// and whether the files must then be done one after another. `shrink`, `bind` and `render`
// keep to the same rules, so that no file given to them is lost to another's result.
#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace deskside::app {

/// Where one file's result goes; nullopt when it writes nothing.
using TargetOf = std::function<std::optional<std::filesystem::path>(const std::filesystem::path& file)>;

/// A path with its links followed and its relative parts gone, so that two spellings of one file
/// are one; the absolute path where it cannot be resolved.
std::filesystem::path resolved(const std::filesystem::path& p);

/// What a command's result is, as its refusals name it.
struct ResultRules {
  const char* noun = "result";  ///< "its result would overwrite the result at ..."
  /// Whether a result is a form file, so that it may replace its own input (as --in-place
  /// does). A drawing never goes over any of the form files given.
  bool formFile = true;
};

/// Why each file's result may not be written where it would go ("" where it may), in the
/// files' order: a result never lands on an input that is still to be read, nor on another
/// file's result, nor (when it is no form file) on any input at all.
std::vector<std::string> refusedTargets(const std::vector<std::filesystem::path>& files, const TargetOf& targetOf,
                                        const ResultRules& rules = {});

/// Whether a result would land on another of the files: then they are read and written one
/// after another, in their order, as the refusals above assume.
bool resultsMeetInputs(const std::vector<std::filesystem::path>& files, const TargetOf& targetOf);

/// How a run's last line says where its result went: nowhere, over its file, to standard output
/// (`-o -`), or to the file named.
std::string whereWritten(const std::optional<std::filesystem::path>& target, bool inPlace);

}  // namespace deskside::app
