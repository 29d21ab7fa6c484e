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

/// The user's own directory of deskside's data: $XDG_DATA_HOME/deskside, else
/// ~/.local/share/deskside; nullopt when neither variable names a place.
std::optional<std::filesystem::path> userDataDir();

/// The two directories of one desktop: a copy of the shipped tables and an empty work
/// directory, both private and removed when the object goes, or by a signal that ends the
/// program (unless they were made under a keep directory). Given a kept PROP directory, the desktop uses that one instead: the
/// shipped tables it lacks are copied in, and what the tools write there (the catalogues made
/// on a first start) stays for the next start.
class PrivateDirs {
 public:
  /// keep: a directory to make them in and leave behind (--keep); label names them there.
  PrivateDirs(const std::filesystem::path& propSource, const std::optional<std::filesystem::path>& keep,
              const std::string& label, const std::optional<std::filesystem::path>& keptProp = std::nullopt);
  ~PrivateDirs();
  PrivateDirs(const PrivateDirs&) = delete;
  PrivateDirs& operator=(const PrivateDirs&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path prop() const { return prop_; }
  std::filesystem::path work() const { return root_ / "WORK"; }
  bool kept() const { return kept_; }

 private:
  void fill(const std::filesystem::path& propSource);
  std::filesystem::path root_, prop_;
  bool kept_ = false;
  int leftover_ = -1;  ///< the ticket that has a signal remove them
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

/// Where an interactive desktop (repl, serve) keeps its PROP tables from one start to the
/// next: the user's data directory's PROP, unless the whole session is kept elsewhere (--keep)
/// or there is no user data directory.
std::optional<std::filesystem::path> keptPropDir(const std::optional<std::filesystem::path>& keep);

/// Copies the table files of a directory into another, leaving those it has already.
/// Throws SetupError.
void addTables(const std::filesystem::path& from, const std::filesystem::path& to);

/// The directory of the sample form's tables, as the build made them; nullopt when there
/// is none.
std::optional<std::filesystem::path> sampleTablesDir();

/// The options of a fresh desktop on these directories.
DesktopOptions desktopOptions(const PrivateDirs& dirs, const std::string& version, const SuiteConfig& config,
                              bool realClock);

/// Adds the configuration's aliases to a desktop.
void addConfiguredAliases(Desktop& desk, const SuiteConfig& config);

}  // namespace deskside::app
