// What a desktop of the program runs on: the suite's configuration, the shipped :PROP: tables
// and the private directories behind the aliases PROP and WORK.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "desktop/Desktop.h"

namespace deskside::app {

/// A setup problem that stops the program before any scenario runs (exit status 2). Its
/// text never holds a secret.
struct SetupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The suite's configuration: a JSON file named by DESKSIDE_CONFIG, else
/// ~/.config/deskside/config.json when there is one, then DESKSIDE_TOOLS_PASSWORD over it.
struct SuiteConfig {
  std::optional<std::string> toolsPassword;
  /// Extra aliases, directories made absolute against the configuration file's directory.
  std::vector<std::pair<std::string, std::filesystem::path>> aliases;
};

/// Reads the configuration. Throws SetupError naming the file and what is wrong with it, but
/// never quoting its contents: a broken file may hold the password.
SuiteConfig loadSuiteConfig();

/// The directory of the shipped :PROP: tables: DESKSIDE_PROP_DIR from the environment, else
/// the build's, else prop/ beside the program. Throws SetupError when none is there.
std::filesystem::path shippedPropDir();

/// The two private directories of one desktop: a copy of the shipped tables and an empty
/// work directory. Removed when the object goes, unless they were made under a keep directory.
class PrivateDirs {
 public:
  /// keep: a directory to make them in and leave behind (--keep); label names them there.
  PrivateDirs(const std::filesystem::path& propSource, const std::optional<std::filesystem::path>& keep,
              const std::string& label);
  ~PrivateDirs();
  PrivateDirs(const PrivateDirs&) = delete;
  PrivateDirs& operator=(const PrivateDirs&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path prop() const { return root_ / "PROP"; }
  std::filesystem::path work() const { return root_ / "WORK"; }
  bool kept() const { return kept_; }

 private:
  void fill(const std::filesystem::path& propSource);
  std::filesystem::path root_;
  bool kept_ = false;
};

/// What a command needs before its first desktop: the configuration, the shipped tables, and
/// the directory to keep the private directories in (--keep), if any.
struct RunSetup {
  SuiteConfig config;
  std::filesystem::path propSource;
  std::optional<std::filesystem::path> keep;
};

/// Reads the configuration and finds the shipped tables; keepDir "" keeps nothing. Throws
/// SetupError.
RunSetup prepareRun(const std::string& keepDir);

/// The options of a fresh desktop on these directories.
DesktopOptions desktopOptions(const PrivateDirs& dirs, const std::string& version, const SuiteConfig& config,
                              bool realClock);

/// Adds the configuration's aliases to a desktop.
void addConfiguredAliases(Desktop& desk, const SuiteConfig& config);

}  // namespace deskside::app
