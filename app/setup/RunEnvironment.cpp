#include "app/setup/RunEnvironment.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/data/DataStore.h"
#include "desktop/windows/JsonTree.h"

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

void readConfigFile(const fs::path& file, SuiteConfig& cfg) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SetupError("the configuration file " + file.string() + " cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  json::Node root;
  try {
    root = json::parse(ss.str(), 16);
  } catch (const json::SyntaxError& e) {
    // Only the line: the parser's own words quote what it read, and that may be the password.
    throw SetupError(file.string() + ":" + std::to_string(e.line) + ": the configuration is not valid JSON");
  }
  auto where = [&](const json::Node& n) { return file.string() + ":" + std::to_string(n.line) + ": "; };
  if (root.kind != json::Node::Kind::object) throw SetupError(where(root) + "the configuration is one JSON object");
  // Keys this program does not know are left alone: other commands keep their settings here.
  if (const json::Node* pw = root.find("toolsPassword")) {
    if (pw->kind != json::Node::Kind::string) throw SetupError(where(*pw) + "\"toolsPassword\" is a text");
    cfg.toolsPassword = pw->text;
  }
  if (const json::Node* al = root.find("aliases")) {
    if (al->kind != json::Node::Kind::object)
      throw SetupError(where(*al) + "\"aliases\" is an object of alias names and directories");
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
  if (auto pw = env("DESKSIDE_TOOLS_PASSWORD")) cfg.toolsPassword = *pw;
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
  // The base directory specification: a relative XDG_DATA_HOME is to be ignored.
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
    std::string tmpl = (fs::temp_directory_path() / "deskside-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw SetupError("no private directory can be made in " + fs::temp_directory_path().string());
    root_ = tmpl;
  }
  prop_ = keptProp ? *keptProp : root_ / "PROP";
  try {
    fill(propSource);
  } catch (...) {
    if (!kept_) fs::remove_all(root_, ec);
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
