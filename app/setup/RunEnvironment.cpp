#include "app/setup/RunEnvironment.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

#include "desktop/data/DataStore.h"
#include "desktop/windows/JsonTree.h"
#include "desktop/windows/Leftovers.h"
#include "frame/Text.h"

namespace deskside::app {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  if (!v || !*v) return std::nullopt;
  return std::string(v);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

/// Larger than any configuration; a bigger file is no configuration.
constexpr off_t kConfigMaxBytes = 1 << 20;

/// The whole text of the configuration file, its reading checked to the end.
std::string configText(const fs::path& file) {
  const std::string name = printable(file.string());
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw SetupError("the configuration file " + name + " cannot be read: " + std::strerror(errno));
  struct stat st;
  std::string text;
  try {
    if (::fstat(fd, &st) != 0) throw SetupError("the configuration file " + name + " cannot be read: " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
      throw SetupError("the configuration file " + name + " " + notRegularFile(st.st_mode) +
                       ": the configuration is a JSON file");
    if (st.st_size > kConfigMaxBytes) throw SetupError("the configuration file " + name + " is larger than 1 MiB");
    text.resize(std::size_t(st.st_size));
    std::size_t got = 0;
    while (got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw SetupError("the configuration file " + name + " cannot be read: " + std::strerror(errno));
      if (n == 0) break;
      got += std::size_t(n);
    }
    text.resize(got);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
  return text;
}

/// A key given twice is refused: which of two passwords or alias lists was meant cannot be told.
void checkKeysOnce(const json::Node& object, const std::string& file) {
  std::set<std::string> seen;
  for (const auto& m : object.members)
    if (!seen.insert(m.key).second)
      throw SetupError(file + ":" + std::to_string(m.line) + ": \"" + printable(m.key) +
                       "\" is given twice in the configuration; keep one");
}

/// The password of DESKSIDE_TOOLS_PASSWORD, taken out of the environment: its bytes wiped where
/// they stood (the process's own copy of its environment, which /proc shows) and the variable
/// unset, so that no program started later inherits it.
void takePasswordFromEnvironment(SuiteConfig& cfg) {
  char* v = std::getenv("DESKSIDE_TOOLS_PASSWORD");
  if (!v) return;
  if (*v) cfg.toolsPassword = std::string(v);
  std::memset(v, 0, std::strlen(v));
  ::unsetenv("DESKSIDE_TOOLS_PASSWORD");
}

/// A process that holds the password can be neither attached to by another of the user's
/// programs nor dumped to a core file.
void keepSecretsIn() {
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  const rlimit none{0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

void readConfigFile(const fs::path& file, SuiteConfig& cfg) {
  std::string text = configText(file);
  json::Node root;
  try {
    root = json::parse(text, 16);
  } catch (const json::SyntaxError& e) {
    // Only the line: the parser's own words quote what it read, and that may be the password.
    std::fill(text.begin(), text.end(), '\0');
    throw SetupError(printable(file.string()) + ":" + std::to_string(e.line) + ": the configuration is not valid JSON");
  }
  std::fill(text.begin(), text.end(), '\0');
  auto where = [&](const json::Node& n) { return printable(file.string()) + ":" + std::to_string(n.line) + ": "; };
  if (root.kind != json::Node::Kind::object) throw SetupError(where(root) + "the configuration is one JSON object");
  checkKeysOnce(root, printable(file.string()));
  // Keys this program does not know are left alone: other commands keep their settings here.
  if (const json::Node* pw = root.find("toolsPassword")) {
    if (pw->kind != json::Node::Kind::string) throw SetupError(where(*pw) + "\"toolsPassword\" is a text");
    cfg.toolsPassword = pw->text;
  }
  if (const json::Node* al = root.find("aliases")) {
    if (al->kind != json::Node::Kind::object)
      throw SetupError(where(*al) + "\"aliases\" is an object of alias names and directories");
    checkKeysOnce(*al, printable(file.string()));
    for (auto& m : al->members) {
      if (m.key.empty() || m.key.find(':') != std::string::npos)
        throw SetupError(file.string() + ":" + std::to_string(m.line) + ": \"" + m.key + "\" is no alias name");
      if (upper(m.key) == "PROP" || upper(m.key) == "WORK")
        throw SetupError(file.string() + ":" + std::to_string(m.line) + ": the alias " + m.key +
                         " is the desktop's own; every run has a private one");
      if (m.value.kind != json::Node::Kind::string)
        throw SetupError(where(m.value) + "the alias " + m.key + " names a directory, as a text");
      fs::path dir = m.value.text;
      if (dir.is_relative()) dir = file.parent_path() / dir;
      std::error_code ec;
      if (!fs::is_directory(dir, ec))
        throw SetupError(where(m.value) + "the alias " + m.key + " names " + dir.string() + ", which is no directory");
      cfg.aliases.emplace_back(m.key, fs::absolute(dir, ec));
    }
  }
}

}  // namespace

SuiteConfig loadSuiteConfig() {
  SuiteConfig cfg;
  if (auto named = env("DESKSIDE_CONFIG")) {
    readConfigFile(*named, cfg);
  } else if (auto home = env("HOME")) {
    fs::path file = fs::path(*home) / ".config" / "deskside" / "config.json";
    std::error_code ec;
    if (fs::exists(file, ec)) readConfigFile(file, cfg);
  }
  takePasswordFromEnvironment(cfg);
  if (cfg.toolsPassword) keepSecretsIn();
  return cfg;
}

fs::path shippedPropDir() {
  std::error_code ec;
  if (auto named = env("DESKSIDE_PROP_DIR")) {
    if (!fs::is_directory(*named, ec))
      throw SetupError("DESKSIDE_PROP_DIR names " + *named + ", which is no directory");
    return *named;
  }
#ifdef DESKSIDE_PROP_DIR
  if (fs::is_directory(DESKSIDE_PROP_DIR, ec)) return DESKSIDE_PROP_DIR;
#endif
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    fs::path beside = exe.parent_path() / "prop";
    if (fs::is_directory(beside, ec)) return beside;
  }
  throw SetupError("the shipped :PROP: tables are not found: set DESKSIDE_PROP_DIR to their directory");
}

std::optional<fs::path> userDataDir() {
  // A relative XDG_DATA_HOME would move with the working directory: it is ignored, as other
  // programs ignore it, and HOME's usual place taken instead.
  if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg) / "deskside";
  if (auto home = env("HOME")) return fs::path(*home) / ".local" / "share" / "deskside";
  return std::nullopt;
}

std::optional<fs::path> keptPropDir(const std::optional<fs::path>& keep) {
  if (keep) return std::nullopt;
  auto data = userDataDir();
  if (!data) return std::nullopt;
  return *data / "PROP";
}

std::optional<fs::path> sampleTablesDir() {
#ifdef DESKSIDE_SAMPLE_TABLES_DIR
  std::error_code ec;
  if (fs::is_directory(DESKSIDE_SAMPLE_TABLES_DIR, ec)) return fs::path(DESKSIDE_SAMPLE_TABLES_DIR);
#endif
  return std::nullopt;
}

void addTables(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(from, ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.' || !e.is_regular_file()) continue;
    const fs::path target = to / name;
    if (fs::exists(target, ec)) continue;
    // Copied beside the target and linked into place, which fails if another start has put
    // the table there meanwhile: no desktop ever opens a half-copied table, and a table the
    // tools have written is never copied over.
    const fs::path part = to / ("." + name + "." + std::to_string(::getpid()));
    fs::copy_file(e.path(), part, fs::copy_options::overwrite_existing, ec);
    if (ec) throw SetupError("the table " + e.path().string() + " cannot be copied to " + to.string() + ": " + ec.message());
    fs::create_hard_link(part, target, ec);
    const bool taken = ec && ec != std::errc::file_exists;
    const std::string why = ec.message();
    fs::remove(part, ec);
    if (taken) throw SetupError("the table " + target.string() + " cannot be made: " + why);
  }
  if (ec) throw SetupError("the directory " + from.string() + " cannot be read: " + ec.message());
}

PrivateDirs::PrivateDirs(const fs::path& propSource, const std::optional<fs::path>& keep, const std::string& label,
                         const std::optional<fs::path>& keptProp) {
  std::error_code ec;
  if (keep) {
    fs::create_directories(*keep, ec);
    if (ec) throw SetupError("the directory " + keep->string() + " cannot be made: " + ec.message());
    fs::path dir = *keep / label;
    for (int n = 2; fs::exists(dir, ec); ++n) dir = *keep / (label + "-" + std::to_string(n));
    root_ = dir;
    kept_ = true;
  } else {
    // Named for this process, so that the next run removes it should this one be killed
    // before it can.
    removeOrphans(fs::temp_directory_path(), "deskside-");
    std::string tmpl = (fs::temp_directory_path() / ("deskside-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(tmpl.data())) throw SetupError("no private directory can be made in " + fs::temp_directory_path().string());
    root_ = tmpl;
    leftover_ = holdLeftover(root_.string(), true);
  }
  prop_ = keptProp ? *keptProp : root_ / "PROP";
  try {
    fill(propSource);
  } catch (...) {
    if (!kept_) fs::remove_all(root_, ec);
    releaseLeftover(leftover_);
    throw;
  }
}

void PrivateDirs::fill(const fs::path& propSource) {
  for (const fs::path& dir : {prop(), work()}) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) throw SetupError("the directory " + dir.string() + " cannot be made: " + ec.message());
  }
  addTables(propSource, prop());
}

PrivateDirs::~PrivateDirs() {
  if (kept_ || root_.empty()) return;
  std::error_code ec;
  fs::remove_all(root_, ec);
  releaseLeftover(leftover_);
}

RunSetup prepareRun(const std::string& keepDir) {
  RunSetup s;
  s.config = loadSuiteConfig();
  s.propSource = shippedPropDir();
  if (!keepDir.empty()) s.keep = fs::path(keepDir);
  return s;
}

DesktopOptions desktopOptions(const PrivateDirs& dirs, const std::string& version, const SuiteConfig& config,
                              bool realClock) {
  DesktopOptions o;
  o.version = version;
  o.realClock = realClock;
  o.propDir = dirs.prop();
  o.workDir = dirs.work();
  if (config.toolsPassword) o.config["toolsPassword"] = *config.toolsPassword;
  return o;
}

void addConfiguredAliases(Desktop& desk, const SuiteConfig& config) {
  for (auto& [name, dir] : config.aliases) desk.data().setAlias(name, dir);
}

}  // namespace deskside::app
