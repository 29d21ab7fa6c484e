// The web desktop's save of a form whose file another program wrote while it was open: the
// developer is asked in the page, and the answer decides whose text the file keeps.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/web/AllowedDirs.h"
#include "app/web/Gestures.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::web {
namespace {

namespace fs = std::filesystem;
using testing::readAll;

TEST(WebSave, AFileAnotherProgramWroteIsWrittenOverOnlyWhenTheDeveloperSaysSo) {
  testing::TempDir tmp;
  Desktop desk(testing::testOptions(tmp));
  const fs::path f = tmp.path() / "orders.form.json";
  fs::copy_file(fs::path(DESKSIDE_TEST_DATA) / ".." / "samples" / "orders.form.json", f);
  AllowedDirs dirs({tmp.path()});
  GestureContext ctx{&dirs, {}};
  const WinId id = openAllowedForm(desk, f.string(), ctx);
  const nlohmann::json save = {{"op", "save"}, {"title", desk.window(id).title}};
  std::ofstream(f, std::ios::app) << "\n";
  const std::string theirs = readAll(f);

  desk.user().queue({"answer", {"No"}});
  runGesture(desk, save, ctx);
  EXPECT_EQ(readAll(f), theirs);
  ASSERT_FALSE(desk.dialogs().empty());
  EXPECT_EQ(desk.dialogs().back().kind, "question");
  EXPECT_NE(desk.dialogs().back().text.find("has been written by another program"), std::string::npos);
  EXPECT_EQ(desk.statusMessages().back().rfind("Not saved: ", 0), 0u) << desk.statusMessages().back();

  desk.user().queue({"answer", {"Yes"}});
  runGesture(desk, save, ctx);
  EXPECT_NE(readAll(f), theirs);
  EXPECT_EQ(desk.statusMessages().back().rfind("Saved ", 0), 0u) << desk.statusMessages().back();
  // Its own save since is no other program's: the next save asks nothing.
  const std::size_t asked = desk.dialogs().size();
  runGesture(desk, save, ctx);
  EXPECT_EQ(desk.dialogs().size(), asked);
}

}  // namespace
}  // namespace deskside::web
