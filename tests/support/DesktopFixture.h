// A small embedded desktop for tests: virtual clock, host version 5.0, alias PROP on a private
// copy of the shipped :PROP: tables, alias WORK on an empty private directory.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <random>
#include <string>

#include "desktop/Desktop.h"

namespace deskside::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("deskside-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// A file's whole contents ("" when it cannot be read).
inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline DesktopOptions testOptions(const TempDir& dir, const std::string& version = "5.0") {
  DesktopOptions o;
  o.version = version;
  o.propDir = dir.path() / "prop";
  o.workDir = dir.path() / "work";
  std::filesystem::create_directories(o.workDir);
  std::filesystem::create_directories(o.propDir);
#ifdef DESKSIDE_PROP_DIR
  for (auto& e : std::filesystem::directory_iterator(DESKSIDE_PROP_DIR))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.')
      std::filesystem::copy_file(e.path(), o.propDir / e.path().filename());
#endif
  return o;
}

/// Gives each test a fresh desktop.
class DesktopTest : public ::testing::Test {
 protected:
  DesktopTest() : desk(testOptions(dir)) {}
  TempDir dir;
  Desktop desk;

  /// The dialogs not yet checked, as "kind title: text" lines; marks them checked.
  std::vector<std::string> takeDialogs() {
    std::vector<std::string> out;
    for (auto& d : desk.dialogs())
      if (!d.checked) {
        d.checked = true;
        std::string line = d.kind + " " + d.title + ": " + d.text;
        for (std::size_t i = 0; i < d.fields.size(); ++i) line += (i ? "|" : "") + d.fields[i];
        for (auto& e : d.entries) line += " [" + e + "]";
        out.push_back(line);
      }
    return out;
  }
  std::string text(const std::string& win, const std::string& obj) {
    Window& w = desk.window(win);
    return desk.displayedText(w, desk.object(w, obj));
  }
  std::vector<std::string> lines(const std::string& win, const std::string& obj) {
    Window& w = desk.window(win);
    Object* l = desk.listOf(w, desk.object(w, obj));
    return l ? l->items : std::vector<std::string>{};
  }
  /// Where an object of a tool window stands and what it shows.
  struct ToolPlace {
    const char* obj;
    const char* fullName;
    const char* position;
    const char* size;
    const char* text;
  };
  void expectPlaces(const std::string& win, const std::vector<ToolPlace>& places) {
    for (const ToolPlace& p : places) {
      SCOPED_TRACE(p.obj);
      EXPECT_EQ(prop(win, p.obj, "FullName"), p.fullName);
      EXPECT_EQ(prop(win, p.obj, "Position"), p.position);
      EXPECT_EQ(prop(win, p.obj, "Size"), p.size);
      EXPECT_EQ(text(win, p.obj), p.text);
    }
  }
  std::string prop(const std::string& win, const std::string& obj, const std::string& p) {
    Window& w = desk.window(win);
    return desk.getPropertyAsString(w.id, desk.object(w, obj).id, p);
  }
};

}  // namespace deskside::testing
