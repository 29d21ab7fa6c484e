// `deskside bind`: field objects of a form file bound by Bindlet in a headless desktop, with the
// same result as the tool gives on the desktop; its line, its errors and its exit status.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "app/batch/BindCommand.h"
#include "binder/Bindlet.h"
#include "desktop/data/DataStore.h"
#include "desktop/windows/FormFile.h"
#include "tests/formats/lfm/LfmTestSupport.h"
#include "tests/support/DesktopFixture.h"
#include "tests/support/PermissionsHonoured.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

using deskside::testing::readAll;

/// Points the suite's configuration at a file of this test's own, so that a developer's own
/// configuration never takes part, and puts it back afterwards.
class ConfigScope {
 public:
  explicit ConfigScope(const fs::path& file, const std::string& text) {
    if (const char* v = std::getenv("DESKSIDE_CONFIG")) saved_ = v;
    std::ofstream(file) << text;
    ::setenv("DESKSIDE_CONFIG", file.c_str(), 1);
  }
  ~ConfigScope() {
    if (saved_) ::setenv("DESKSIDE_CONFIG", saved_->c_str(), 1);
    else ::unsetenv("DESKSIDE_CONFIG");
  }

 private:
  std::optional<std::string> saved_;
};

class BindCommandTest : public testing::DesktopTest {
 protected:
  BindCommandTest() : config(file("config.json"), "{}") {
    fs::create_directories(tables());
    DataStore store;
    store.setAlias("MINE", tables());
    store.createTable(":MINE:CUSTOMER", {{"Cust No", true}, {"Name", false}, {"City", false}, {"Phone", false}});
    store.createTable(":MINE:ORDERS", {{"Order No", true}, {"Amount", false}});
  }

  fs::path file(const std::string& name) { return dir.path() / name; }
  fs::path tables() { return dir.path() / "tables"; }

  /// A form file "Orders": fields f1, f2, f3, a box, and a table frame bound to ORDERS.DB with
  /// the field qty in its record.
  fs::path ordersForm(const Lines& dataModel = {}) {
    const WinId id = desk.openDocument("form", "Orders");
    for (const char* f : {"f1", "f2", "f3"}) desk.addObject("Orders", "Field", f, "", {});
    desk.addObject("Orders", "Box", "box", "", {});
    const ObjId frame = desk.addObject("Orders", "TableFrame", "items", "", {{"TableName", ":MINE:ORDERS.DB"}});
    Window& w = desk.window(id);
    desk.addObject("Orders", "Field", "qty", w.objects.at(w.objects.at(frame).children.front()).name,
                   {{"TableName", ":MINE:ORDERS.DB"}, {"FieldName", "Amount"}});
    if (!dataModel.empty()) desk.dataModel("Orders", dataModel);
    const fs::path p = file("orders.form.json");
    saveFormFile(desk, id, p);
    desk.close("Orders");
    return p;
  }

  app::BindOptions binding(const fs::path& form, const Lines& fields, const Lines& objects) {
    app::BindOptions o;
    o.file = form;
    o.table = ":MINE:CUSTOMER.DB";
    o.fields = fields;
    o.objects = objects;
    o.aliases = {"MINE=" + tables().string()};
    return o;
  }

  int bind(const app::BindOptions& o) {
    out.str("");
    err.str("");
    return app::runBind(o, out, err);
  }

  /// "TABLE/FIELD" of each object in a form file, read by loading it.
  Lines bindingsIn(const fs::path& p, const Lines& objs) {
    const WinId id = loadFormFile(desk, p, "loaded");
    Lines out;
    for (const auto& o : objs) {
      const ObjId oid = desk.object(desk.window(id), o).id;
      out.push_back(desk.getPropertyAsString(id, oid, "TableName") + "/" + desk.getPropertyAsString(id, oid, "FieldName"));
    }
    desk.close("loaded");
    return out;
  }
  Lines dataModelIn(const fs::path& p) {
    const WinId id = loadFormFile(desk, p, "loaded");
    Lines dm = desk.window(id).dataModel;
    desk.close("loaded");
    return dm;
  }

  ConfigScope config;
  std::ostringstream out, err;
};

TEST_F(BindCommandTest, BindsEachObjectToItsFieldInTheOrderGivenAndAddsTheTable) {
  const fs::path form = ordersForm();
  const std::string before = readAll(form);
  app::BindOptions o = binding(form, {"Name", "City", "cust no"}, {"f2", "f1", "f3"});
  o.addToDataModel = true;
  o.output = file("out.json");
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(out.str(), form.string() +
                           ": bound to :MINE:CUSTOMER.DB: f2 = Name, f1 = City, f3 = Cust No (3 objects changed); the "
                           "table added to the data model; written to " + file("out.json").string() + "\n");
  // The field names as the table spells them, whatever the case they were given in.
  EXPECT_EQ(bindingsIn(file("out.json"), {"f1", "f2", "f3", "qty"}),
            (Lines{":MINE:CUSTOMER.DB/City", ":MINE:CUSTOMER.DB/Name", ":MINE:CUSTOMER.DB/Cust No",
                   ":MINE:ORDERS.DB/Amount"}));
  EXPECT_EQ(dataModelIn(file("out.json")), Lines{":MINE:CUSTOMER.DB"});
  EXPECT_EQ(readAll(form), before);
}

TEST_F(BindCommandTest, ATableInTheDataModelAlreadyNeedsNoQuestionAndIsNotAddedAgain) {
  const fs::path form = ordersForm({"customer.db"});
  app::BindOptions o = binding(form, {"Phone"}, {"#Page2.f1"});
  o.inPlace = true;
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(out.str(), form.string() + ": bound to :MINE:CUSTOMER.DB: #Page2.f1 = Phone (1 object changed); the table "
                                       "in the data model already; written in place\n");
  EXPECT_EQ(bindingsIn(form, {"f1", "f2"}), (Lines{":MINE:CUSTOMER.DB/Phone", "/"}));
  EXPECT_EQ(dataModelIn(form), Lines{"customer.db"});
}

// The tool asks before adding a table to the data model and binds nothing on No: so does the
// command, and says how to go on.
TEST_F(BindCommandTest, WithoutAddToDataModelATableOutsideItBindsNothing) {
  const fs::path form = ordersForm();
  const std::string before = readAll(form);
  app::BindOptions o = binding(form, {"Name"}, {"f1"});
  o.inPlace = true;
  EXPECT_EQ(bind(o), 1);
  EXPECT_EQ(err.str(), "deskside bind: " + form.string() +
                           ": the table :MINE:CUSTOMER.DB is not in the form's data model; nothing is bound (give "
                           "--add-to-datamodel to add it)\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(readAll(form), before);
}

TEST_F(BindCommandTest, WithoutAnOutputNothingIsWritten) {
  const fs::path form = ordersForm();
  const std::string before = readAll(form);
  app::BindOptions o = binding(form, {"Name", "City"}, {"f1", "f2"});
  o.addToDataModel = true;
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(out.str(), form.string() + ": bound to :MINE:CUSTOMER.DB: f1 = Name, f2 = City (2 objects changed); the "
                                       "table added to the data model; nothing written (give -o OUT or --in-place)\n");
  EXPECT_EQ(readAll(form), before);
}

// Unassign takes the field name away and leaves the table name, as the tool does; the table
// frame around the first object is asked about and keeps its table.
TEST_F(BindCommandTest, UnassignTakesTheFieldAwayAndLeavesTheTableFrameItsTable) {
  const fs::path form = ordersForm();
  app::BindOptions o;
  o.file = form;
  o.objects = {"qty", "f1"};
  o.unassign = true;
  o.inPlace = true;
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(out.str(), form.string() + ": unbound: qty, f1 (1 object changed); the table frame or multi-record object "
                                       "around qty keeps its table; written in place\n");
  EXPECT_EQ(bindingsIn(form, {"qty", "f1"}), (Lines{":MINE:ORDERS.DB/", "/"}));
  loadFormFile(desk, form);
  EXPECT_EQ(prop("Orders", "items", "TableName"), ":MINE:ORDERS.DB");
  desk.close("Orders");
}

// Several files bound into one directory: a result never lands on another file's result, nor on
// a file still to be read; the file refused is named, the others are written, and the run fails.
TEST_F(BindCommandTest, SeveralFilesNeverOverwriteEachOthersResults) {
  for (const char* d : {"x", "y", "out"}) fs::create_directories(file(d));
  const fs::path form = ordersForm(), x = file("x/orders.form.json"), y = file("y/orders.form.json");
  fs::copy_file(form, x);
  fs::copy_file(form, y);
  app::BindOptions o = binding(y, {"Name"}, {"f1"});
  o.addToDataModel = o.inPlace = true;
  ASSERT_EQ(bind(o), 0) << err.str();
  const std::string yBefore = readAll(y);
  const fs::path result = file("out/orders.form.json");
  const struct {
    std::vector<fs::path> files;
    fs::path refused;
    const char* why;
  } cases[] = {
      {{x, y}, y, "its result would overwrite the result at "},
      {{y, result}, y, "its result would overwrite "},
  };
  for (const auto& c : cases) {
    fs::remove(result);
    fs::copy_file(form, result);
    app::BindOptions each;
    each.objects = {"f2"};
    each.unassign = true;
    out.str("");
    err.str("");
    const int status = app::runBindEach(each, c.files, file("out").string(), 2, out, err);
    const std::string said = out.str() + err.str();
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("deskside bind: " + c.refused.string() + ": " + c.why + result.string()), std::string::npos)
        << said;
    EXPECT_EQ(readAll(y), yBefore);
    // y alone has f1 bound: its result never reached the directory.
    EXPECT_EQ(bindingsIn(result, {"f1"}), Lines{"/"}) << said;
  }
}

TEST_F(BindCommandTest, AnAliasOfTheConfigurationServesAsWellAsOneGivenForTheRun) {
  const fs::path form = ordersForm({":CONF:CUSTOMER.DB"});
  ConfigScope configured(file("aliases.json"), "{\"aliases\": {\"CONF\": \"tables\"}}");
  app::BindOptions o = binding(form, {"City"}, {"f3"});
  o.aliases.clear();
  o.table = ":conf:customer";
  o.output = file("out.json");
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(bindingsIn(file("out.json"), {"f3"}), Lines{":CONF:CUSTOMER.DB/City"});
}

// The file is what the developer gets from the tool on the desktop and then saving.
TEST_F(BindCommandTest, TheFileComesOutAsTheToolMakesItOnTheDesktop) {
  const fs::path form = ordersForm();
  app::BindOptions o = binding(form, {"Phone", "Cust No"}, {"f3", "f1"});
  o.addToDataModel = true;
  o.output = file("command.json");
  ASSERT_EQ(bind(o), 0) << err.str();

  desk.data().setAlias("MINE", tables());
  const WinId id = loadFormFile(desk, form);
  desk.openTool("BIND800", makeBindlet());
  desk.select("Orders", {"f3", "f1"});
  desk.wait(500);
  desk.choose("BIND800", "aliasField", "MINE");
  desk.click("BIND800", "fileField", 1, false, false);  // CUSTOMER.DB
  desk.click("BIND800", "sourceField", 4, false, false);  // City, Cust No, Name, Phone
  desk.click("BIND800", "sourceField", 2, false, false);
  desk.user().queue(Answer{"answer", {"Yes"}});
  desk.press("BIND800", "AssignButton");
  saveFormFile(desk, id, file("hand.json"));
  EXPECT_EQ(readAll(file("command.json")), readAll(file("hand.json")));
  EXPECT_NE(readAll(file("command.json")), readAll(form));
}

TEST_F(BindCommandTest, AnUnwritableOutputIsReported) {
  const fs::path form = ordersForm();
  app::BindOptions o = binding(form, {"Name"}, {"f1"});
  o.addToDataModel = true;
  o.output = file("no/such/dir/out.json");
  EXPECT_EQ(bind(o), 1);
  EXPECT_NE(err.str().find("its result cannot be saved: "), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
}

// A table made by another program as an ordinary SQLite table (one table, a primary key) binds.
TEST_F(BindCommandTest, AnOrdinarySqliteTableMadeElsewhereBinds) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((tables() / "CLIENTS.DB").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE clients (id INTEGER PRIMARY KEY, name TEXT, city TEXT)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const fs::path form = ordersForm();
  app::BindOptions o = binding(form, {"name", "city"}, {"f1", "f2"});
  o.table = ":MINE:CLIENTS.DB";
  o.addToDataModel = true;
  o.output = file("out.json");
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(bindingsIn(file("out.json"), {"f1", "f2"}), (Lines{":MINE:CLIENTS.DB/name", ":MINE:CLIENTS.DB/city"}));
}

// A directory that cannot be listed and a table that cannot be read are told as such, not as an
// alias without tables or a corrupt table.
TEST_F(BindCommandTest, WhatMayNotBeReadIsToldAsSuch) {
  struct Case {
    const char* what;
    fs::path path;
    fs::perms mode;
    std::string says;
  };
  const Case cases[] = {
      {"directory", tables(), fs::perms::owner_exec,
       "listing the tables of the alias MINE, Bindlet said \"Error: The directory of alias :MINE: cannot be read, "
       "permission denied (give read permission on it, or point the alias at another directory)\""},
      {"table", tables() / "CUSTOMER.DB", fs::perms::owner_write,
       "listing the fields of :MINE:CUSTOMER.DB, Bindlet said \"Error: Table cannot be read, permission denied: "
       ":MINE:CUSTOMER.DB (give read permission on the file and its directory, or ask their owner to)\""},
  };
  const fs::path form = ordersForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app::BindOptions o = binding(form, {"Name"}, {"f1"});
    o.output = file("out.json");
    const fs::perms before = fs::status(c.path).permissions();
    fs::permissions(c.path, c.mode);
    int status = 0;
    {
      testing::PermissionsHonoured honoured;
      if (!honoured.holds()) {
        fs::permissions(c.path, before);
        GTEST_SKIP() << "permissions cannot be made to hold here";
      }
      status = bind(o);
    }
    fs::permissions(c.path, before);
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(file("out.json")));
  }
}

// Every wrong name or option is named, with bad usage (2) told from a failed check (1); the form
// file is never written and nothing is printed on the standard output.
TEST_F(BindCommandTest, ErrorsNameWhatWasWrongAndWriteNothing) {
  const fs::path form = ordersForm();
  const std::string before = readAll(form);
  const fs::path broken = file("broken.json");
  std::ofstream(broken) << "{\n  \"format\": 1,\n  \"kind\": \"form\",\n  oops\n}\n";
  struct Case {
    const char* why;
    std::function<void(app::BindOptions&)> change;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"unknown alias", [](auto& o) { o.table = ":NOSUCH:CUSTOMER.DB"; }, 1,
       "the alias NOSUCH is not known; the aliases are MINE, PROP, WORK"},
      {"no such table", [](auto& o) { o.table = ":MINE:CLIENTS.DB"; }, 1,
       "the alias MINE (" + tables().string() + ") has no table CLIENTS.DB; its tables are CUSTOMER.DB, ORDERS.DB"},
      {"no tables at all", [](auto& o) { o.table = ":WORK:CUSTOMER.DB"; }, 1,
       "the alias WORK has no table CUSTOMER.DB; it has no tables"},
      {"no such field", [](auto& o) { o.fields[1] = "Email"; }, 1,
       "the table :MINE:CUSTOMER.DB has no field \"Email\"; its fields are City, Cust No, Name, Phone"},
      {"no such object", [](auto& o) { o.objects[1] = "f9"; }, 1, "the form \"Orders\" has no object \"f9\""},
      {"not a field", [](auto& o) { o.objects[1] = "box"; }, 1, "\"box\" is a Box, not a field object"},
      {"the form itself", [](auto& o) { o.objects[1] = "#Form1"; }, 1, "\"#Form1\" is a Form, not a field object"},
      {"one object twice", [](auto& o) { o.objects[1] = "#Page2.f1"; }, 1, "\"#Page2.f1\" names an object given already"},
      {"broken file", [&](auto& o) { o.file = broken; }, 1, broken.string() + ":4: "},
      {"missing file", [&](auto& o) { o.file = file("missing.json"); }, 1, file("missing.json").string() + ": cannot be read"},
      {"counts differ", [](auto& o) { o.fields.push_back("Phone"); }, 2,
       "--field and --object go in pairs, and there are 3 --field and 2 --object"},
      {"no pair", [](auto& o) { o.fields.clear(), o.objects.clear(); }, 2, "give at least one pair of --field F and --object O"},
      {"field twice", [](auto& o) { o.fields[1] = "NAME"; }, 2, "the field \"NAME\" is given twice"},
      {"object twice", [](auto& o) { o.objects[1] = "f1"; }, 2, "the object \"f1\" is given twice"},
      {"no table", [](auto& o) { o.table = ""; }, 2, "give the table with --table :ALIAS:TABLE.DB"},
      {"table without alias", [](auto& o) { o.table = "CUSTOMER.DB"; }, 2, "--table takes :ALIAS:TABLE.DB, not \"CUSTOMER.DB\""},
      {"table out of its alias", [](auto& o) { o.table = ":MINE:../x.db"; }, 2, "--table takes :ALIAS:TABLE.DB"},
      {"two outputs", [&](auto& o) { o.output = file("out.json"), o.inPlace = true; }, 2, "give -o OUT or --in-place, not both"},
      {"alias without a directory", [&](auto& o) { o.aliases = {"MINE=" + file("nowhere").string()}; }, 2,
       "the alias MINE names " + file("nowhere").string() + ", which is no directory"},
      {"alias not NAME=DIR", [](auto& o) { o.aliases = {"MINE"}; }, 2, "--alias takes NAME=DIR, not \"MINE\""},
      {"the desktop's own alias", [&](auto& o) { o.aliases.push_back("work=" + dir.path().string()); }, 2,
       "the alias work is the desktop's own"},
      {"unassign with fields", [](auto& o) { o.unassign = true, o.table = ""; }, 2, "--unassign unbinds the objects given"},
      {"unassign with a table", [](auto& o) { o.unassign = true, o.fields.clear(); }, 2, "--unassign takes no --table"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    app::BindOptions o = binding(form, {"Name", "City"}, {"f1", "f2"});
    o.addToDataModel = true;
    o.inPlace = true;
    c.change(o);
    EXPECT_EQ(bind(o), c.status);
    EXPECT_EQ(err.str().rfind("deskside bind: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readAll(form), before);
    EXPECT_FALSE(fs::exists(file("out.json")));
  }
}

}  // namespace
}  // namespace deskside

namespace deskside {
namespace {

// A Lazarus form file's data-aware controls name a data source of the table, made with its
// data set when the file has none; only the lines of the bound controls (Bindlet takes their
// size to fit off) and the new blocks change.
TEST_F(BindCommandTest, BindsTheDataAwareControlsOfALazarusFormFile) {
  const fs::path form = fs::path(DESKSIDE_TEST_DATA) / "formats/lfm/corpus/customers.lfm";
  app::BindOptions o = binding(form, {"Name", "City"}, {"NameEdit", "CityLabel"});
  o.addToDataModel = true;
  o.output = file("bound.lfm");
  ASSERT_EQ(bind(o), 0) << err.str();
  EXPECT_EQ(bindingsIn(file("bound.lfm"), {"NameEdit", "CityLabel", "NotesMemo"}),
            (Lines{":MINE:CUSTOMER.DB/Name", ":MINE:CUSTOMER.DB/City", "customer.dbf/Notes"}));
  EXPECT_EQ(lfm::test::lineDiff(readAll(form), readAll(file("bound.lfm"))),
            (Lines{"-    DataSource = CustomersSource", "+    DataSource = Dbf1Source", "+    AutoSize = False",
                   "-    DataSource = CustomersSource", "+    DataSource = Dbf1Source", "+    AutoSize = False",
                   "+  object Dbf1: TDbf", "+    TableName = ':MINE:CUSTOMER.DB'",
                   "+  end", "+  object Dbf1Source: TDataSource", "+    DataSet = Dbf1", "+  end"}));
}

}  // namespace
}  // namespace deskside
