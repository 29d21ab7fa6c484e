// The tools' password never shows: not in a box, a status message, an error text, a scenario's
// output or the program's error output, whether the tables open with it, the configured one is
// wrong, or a table is corrupt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Cli.h"
#include "tests/app/CommandRun.h"
#include "tests/app/FaultsFixture.h"

namespace deskside {
namespace {

using testing::CapturedOutput;
using testing::everyTool;
using testing::isInspector;
using testing::TempDir;
using testing::testOptions;

constexpr const char* kPassword = "qvzkwmx";
constexpr const char* kWrong = "jhtrplb";

/// Everything a desktop showed: every dialog's kind, title, text, entries and fields, every status
/// message, and what is still on its error stack.
std::string everythingShown(Desktop& desk) {
  std::string s;
  for (auto& d : desk.dialogs()) {
    s += d.kind + "\n" + d.title + "\n" + d.text + "\n";
    for (auto& e : d.entries) s += e + "\n";
    for (auto& f : d.fields) s += f + "\n";
  }
  for (auto& m : desk.statusMessages()) s += m + "\n";
  desk.errorShow();
  if (!desk.dialogs().empty()) s += desk.dialogs().back().text;
  return s;
}

/// `deskside run FILE` in this process with one environment variable set for it: its exit
/// status and everything it wrote.
std::pair<int, std::string> desksideRun(const std::string& file, const char* var, const std::string& value) {
  const char* old = std::getenv(var);
  const std::string saved = old ? old : "";
  setenv(var, value.c_str(), 1);
  std::pair<int, std::string> result;
  {
    CapturedOutput out;
    std::string a0 = "deskside", a1 = "run", a2 = file;
    char* argv[] = {a0.data(), a1.data(), a2.data(), nullptr};
    result.first = runCli(3, argv);
    result.second = out.text();
  }
  if (old) setenv(var, saved.c_str(), 1);
  else unsetenv(var);
  return result;
}

/// The inspector's paths and Bindlet's through one desktop: start-up on the protected tables,
/// ticks on a subject, clicks and right-clicks on the sheet, the menu command, a protected
/// table clicked in Bindlet, closing.
void workThroughTheTools(Desktop& desk) {
  desk.user().responder = [](const std::string& kind, const std::string&) -> std::optional<std::vector<std::string>> {
    if (kind == "answer") return std::vector<std::string>{"No"};
    if (kind == "popup") return std::vector<std::string>{"none"};
    if (kind == "pickone") return std::vector<std::string>{"0"};
    if (kind == "colors") return std::vector<std::string>{"Cancel"};
    if (kind == "font") return std::vector<std::string>{"Arial", "10", "0", "0", "0", "0"};
    if (kind == "control") return std::vector<std::string>{};
    return std::nullopt;
  };
  desk.openDocument("form", "Orders");
  desk.addObject("Orders", "Field", "custNo", "", {});
  for (const std::string& tool : everyTool()) {
    if (!isInspector(tool) && tool != "BIND800") continue;
    desk.openTool(tool, app::makeTool(tool));
    desk.wait(1000);
    desk.select("Orders", {"custNo"});
    desk.wait(500);
    Window& w = desk.window(tool);
    for (ObjId id : desk.objectOrder(w)) {
      const Object& o = w.objects.at(id);
      if (o.cls != "List") continue;
      const std::string name = desk.fullName(w, o);
      const long n = long(o.items.size());
      for (long line : {1L, 2L, n})
        if (line >= 1 && line <= n) {
          desk.click(tool, name, line, false, false);
          desk.rightClick(tool, name, false, false);
        }
    }
    desk.menu(tool, 400);
    desk.wait(500);
    desk.close(tool);
  }
}

TEST(Password, NeverShownWhenTheTablesOpenWithItOrWithout) {
  struct Case {
    const char* what;
    const char* configured;
    bool corrupt;
  };
  for (const Case& c : {Case{"the right password", kPassword, false}, Case{"a wrong password", kWrong, false},
                        Case{"the right password and a corrupt table", kPassword, true}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    DesktopOptions o = testOptions(dir);
    o.config["toolsPassword"] = c.configured;
    CapturedOutput out;
    Desktop desk(o);
    for (const char* t : {":PROP:SAVEOPT", ":PROP:COMMCLAS.DB", ":PROP:EXCLUS50.DB"}) desk.data().protectTable(t, kPassword);
    if (c.corrupt) desk.data().corruptTable(":PROP:EXCLUS45.DB");
    desk.data().createTable(":WORK:SECRET", {{"Code", true}});
    desk.data().protectTable(":WORK:SECRET", kPassword);
    workThroughTheTools(desk);
    bool errors = false;
    for (auto& d : desk.dialogs()) errors = errors || d.kind == "error";
    EXPECT_EQ(errors, std::string(c.configured) != kPassword || c.corrupt) << "the tables open with the password";
    const std::string shown = everythingShown(desk) + out.text();
    EXPECT_EQ(shown.find(kPassword), std::string::npos) << shown;
    EXPECT_EQ(shown.find(kWrong), std::string::npos) << shown;
  }
}

// The password from DESKSIDE_TOOLS_PASSWORD opens the tables protected with it in a scenario;
// FAIL and ERROR lines (a table the password cannot open, an expectation that fails on a
// dialog's text) and the program's error output do not show it.
TEST(Password, NeverInTheOutputOfDesksideRun) {
  TempDir dir;
  const std::string file = (dir.path() / "password.scn").string();
  {
    std::ofstream scn(file);
    scn << "form Orders\n"
           "add Orders Field custNo\n"
           "protect :PROP:SAVEOPT " << kPassword << "\n"
           "protect :PROP:COMMCLAS.DB " << kWrong << "\n"
           "tool INSP1024\n"
           "wait 1000\n"
           "expect dialog error x\n"
           "expect dialog error x\n"
           "expect status x\n"
           "expect rows :PROP:COMMCLAS.DB 0\n"
           "table :WORK:SECRET Code*\n"
           "protect :WORK:SECRET " << kPassword << "\n"
           "tool BIND800\n"
           "wait 1000\n"
           "click BIND800 fileField line 1\n"
           "expect dialog stop x\n"
           "protect :WORK:SECRET " << kWrong << "\n";
  }
  auto [status, said] = desksideRun(file, "DESKSIDE_TOOLS_PASSWORD", kPassword);
  EXPECT_EQ(status, 1) << said;
  EXPECT_NE(said.find("FAIL"), std::string::npos) << said;
  EXPECT_EQ(said.find(kPassword), std::string::npos) << said;
  EXPECT_EQ(said.find(kWrong), std::string::npos) << said;
}

// A configuration file that cannot be read as JSON is named with its line, never quoted: the
// line may be the one that holds the password.
TEST(Password, NeverQuotedFromABrokenConfigurationFile) {
  TempDir dir;
  const std::string config = (dir.path() / "config.json").string();
  const std::string file = (dir.path() / "empty.scn").string();
  std::ofstream(config) << "{\n  \"toolsPassword\": \"" << kPassword << "\n}\n";
  std::ofstream(file) << "form Orders\n";
  auto [status, said] = desksideRun(file, "DESKSIDE_CONFIG", config);
  EXPECT_EQ(status, 2) << said;
  EXPECT_NE(said.find("config.json"), std::string::npos) << said;
  EXPECT_EQ(said.find(kPassword), std::string::npos) << said;
}

}  // namespace
}  // namespace deskside
