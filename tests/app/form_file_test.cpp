// Form files: what is saved comes back as it was; a bad file is refused with its line and
// leaves nothing open; a failed save leaves the old file as it was.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "desktop/windows/FormFile.h"
#include "frame/HostError.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

namespace fs = std::filesystem;

using deskside::testing::readAll;

void writeAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

/// Entries of a directory whose names begin with a dot: temporary files a save left behind.
std::vector<std::string> hiddenFiles(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string()[0] == '.') out.push_back(e.path().filename().string());
  return out;
}

class FormFileTest : public testing::DesktopTest {
 protected:
  fs::path file(const std::string& name) { return dir.path() / name; }

  /// A design form with nesting, a table frame and values of every kind of text.
  void buildOrders() {
    desk.openDocument("form", "Orders");
    desk.move("Orders", 100, 200, 9000, 6000);
    desk.addObject("Orders", "Text", "title", "", {{"Text", "Orders \"today\""}, {"Font.Size", "18"}});
    desk.addObject("Orders", "Box", "header", "", {{"Frame.Style", "Inside3DFrame"}, {"Color", "Yellow"}});
    desk.addObject("Orders", "Field", "OrderNo", "header",
                   {{"Position", "(120,240)"}, {"FieldName", "Order No"}, {"Alignment", "Right"}});
    desk.addObject("Orders", "TableFrame", "items", "", {{"Grid.GridStyle", "tf3D"}});
    desk.setProp("Orders", "items", "NCols", "3");
    desk.setProp("Orders", "items", "CurrentColumn", "2");
    desk.setProp("Orders", "items", "ColumnWidth", "2880");
    desk.addObject("Orders", "Field", "Qty", "#Record7", {{"Format.NumberFormat", "9.2"}});
    desk.addObject("Orders", "Field", "", "", {{"Color", "12345"}});  // a colour with no name
    desk.addObject("Orders", "Line", "", "", {{"LineStyle", "DashedLine"}});
  }

  /// Every object of a window with every property the host reads, as text.
  std::vector<std::string> snapshot(const std::string& title) {
    Window& w = desk.window(title);
    std::vector<std::string> out{"place " + std::to_string(w.place.x) + " " + std::to_string(w.place.y) + " " +
                                 std::to_string(w.place.w) + " " + std::to_string(w.place.h) + " " + w.mode};
    std::vector<ObjId> ids{w.formObj};
    for (ObjId id : desk.objectOrder(w)) ids.push_back(id);
    for (ObjId id : ids) {
      Object& o = w.objects.at(id);
      std::string line = desk.fullName(w, o) + " " + o.cls;
      for (auto& p : desk.model().cls(o.cls)->props) {
        if (p.name == "Title") continue;
        try {
          line += " " + p.name + "=" + desk.getPropertyAsString(w.id, id, p.name);
        } catch (const HostError&) {
          desk.errorClear();
        }
      }
      if (o.cls == "TableFrame")
        for (long c : o.columnWidths) line += " col=" + std::to_string(c);
      line += " fmt=" + desk.getPropertyAsString(w.id, id, "Format.NumberFormat");
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(FormFileTest, SavedFormLoadsBackAsItWas) {
  buildOrders();
  const auto before = snapshot("Orders");
  saveFormFile(desk, desk.window("Orders").id, file("orders.form.json"));
  desk.close("Orders");
  loadFormFile(desk, file("orders.form.json"));
  EXPECT_EQ(snapshot("Orders"), before);
  // Writing what was read gives the same file again.
  saveFormFile(desk, desk.window("Orders").id, file("again.form.json"));
  EXPECT_EQ(readAll(file("again.form.json")), readAll(file("orders.form.json")));
}

// The file of a form with every kind of value and text a file holds, written by the writer
// this desktop had before saving streamed: what is written now must be the same file, byte
// for byte, so that the files written now read the same in that version, and it must load
// back to the same form.
fs::path goldenFile() { return fs::path(DESKSIDE_TEST_DATA) / "app" / "golden" / "orders.form.json"; }

TEST_F(FormFileTest, WritesTheFileTheFormerWriterWroteAndReadsIt) {
  buildOrders();
  desk.dataModel("Orders", {":WORK:ORDERS.DB", "CUSTOMER.DB"});
  desk.addObject("Orders", "Text", "odd", "",
                 {{"Text", std::string("tab\tquote\" back\\slash /\n\r\b\f \x01\x1f\x7f caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80")},
                  {"Position", "(-120,0)"}});
  desk.addObject("Orders", "TableFrame", "empty", "", {});
  desk.setProp("Orders", "empty", "NCols", "0");
  desk.addObject("Orders", "Box", "", "", {});
  const auto built = snapshot("Orders");
  saveFormFile(desk, desk.window("Orders").id, file("now.form.json"));
  EXPECT_EQ(readAll(file("now.form.json")), readAll(goldenFile()));
  desk.close("Orders");
  loadFormFile(desk, goldenFile());
  EXPECT_EQ(snapshot("Orders"), built);
}

/// The keys of a JSON object and of every object of the form in it, in the order that order
/// gives them; what the objects hold otherwise stays as it is.
nlohmann::ordered_json reordered(const nlohmann::ordered_json& j,
                                 const std::function<std::vector<std::string>(std::vector<std::string>)>& order) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  for (const std::string& k : order(keys)) {
    if (k == "object") out[k] = reordered(j[k], order);
    else if (k == "children")
      for (auto& c : j[k]) out[k].push_back(reordered(c, order));
    else out[k] = j[k];
  }
  return out;
}

// Files written by hand may give their keys in any order: the window's head after its object,
// an object's class after its contents, its name and properties after them. Each reads as the
// file in the order this desktop writes.
TEST_F(FormFileTest, KeysInAnyOrderReadTheSame) {
  loadFormFile(desk, goldenFile());
  const auto expected = snapshot("Orders");
  desk.close("Orders");
  const auto golden = nlohmann::ordered_json::parse(readAll(goldenFile()));
  using Keys = std::vector<std::string>;
  const std::pair<const char*, std::function<Keys(Keys)>> orders[] = {
      {"every key reversed", [](Keys k) { return Keys(k.rbegin(), k.rend()); }},
      {"the contents and the object before the rest",
       [](Keys k) {
         std::stable_partition(k.begin(), k.end(), [](const std::string& s) {
           return s == "class" || s == "children" || s == "format" || s == "kind" || s == "title" || s == "object";
         });
         return k;
       }},
  };
  for (const auto& [name, order] : orders) {
    SCOPED_TRACE(name);
    writeAll(file("any.form.json"), reordered(golden, order).dump(1));
    loadFormFile(desk, file("any.form.json"));
    EXPECT_EQ(snapshot("Orders"), expected);
    saveFormFile(desk, desk.window("Orders").id, file("again.form.json"));
    EXPECT_EQ(readAll(file("again.form.json")), readAll(goldenFile()));
    desk.close("Orders");
  }
}

// A form's data model is part of its design: the tables it was bound to come back with it,
// and a form without one keeps a file without the key.
TEST_F(FormFileTest, TheDataModelIsSavedAndLoadedBack) {
  buildOrders();
  saveFormFile(desk, desk.window("Orders").id, file("plain.form.json"));
  EXPECT_EQ(readAll(file("plain.form.json")).find("dataModel"), std::string::npos);
  desk.dataModel("Orders", {":WORK:ORDERS.DB", "CUSTOMER.DB"});
  saveFormFile(desk, desk.window("Orders").id, file("orders.form.json"));
  desk.close("Orders");
  const WinId id = loadFormFile(desk, file("orders.form.json"));
  EXPECT_EQ(desk.window(id).dataModel, (std::vector<std::string>{":WORK:ORDERS.DB", "CUSTOMER.DB"}));
  EXPECT_TRUE(desk.dmHasTable(id, "ORDERS.DB"));
  saveFormFile(desk, id, file("again.form.json"));
  EXPECT_EQ(readAll(file("again.form.json")), readAll(file("orders.form.json")));
}

TEST_F(FormFileTest, ReportKeepsItsKindAndMode) {
  desk.openDocument("report", "Invoice", "print");
  desk.addObject("Invoice", "Text", "heading", "", {{"Text", "Invoice"}});
  saveFormFile(desk, desk.window("Invoice").id, file("invoice.report.json"));
  loadFormFile(desk, file("invoice.report.json"), std::string("Copy"));
  Window& w = desk.window("Copy");
  EXPECT_EQ(w.kind, WindowKind::report);
  EXPECT_EQ(w.mode, "print");
  EXPECT_EQ(desk.documentWindowTitles(), (std::vector<std::string>{"Copy", "Invoice"}));
}

TEST_F(FormFileTest, ObjectsAddedAfterLoadTakeNumbersPastTheFilesNoiseNames) {
  buildOrders();
  saveFormFile(desk, desk.window("Orders").id, file("f.json"));
  desk.close("Orders");
  loadFormFile(desk, file("f.json"));
  ObjId id = desk.addObject("Orders", "Field", "", "", {});
  Window& w = desk.window("Orders");
  EXPECT_EQ(w.objects.at(id).name, "#Field" + std::to_string(id));
  EXPECT_NE(w.objects.at(id).name, "#Field10");  // the file's own noise-named field
}

TEST_F(FormFileTest, LoadRefusesATitleThatIsOpen) {
  buildOrders();
  saveFormFile(desk, desk.window("Orders").id, file("f.json"));
  EXPECT_THROW(loadFormFile(desk, file("f.json")), DesktopError);
  EXPECT_EQ(desk.documentWindowTitles(), std::vector<std::string>{"Orders"});
}

struct BadFile {
  const char* name;
  const char* text;
  long line;
  const char* says;
};

class FormFileRefuses : public testing::DesktopTest, public ::testing::WithParamInterface<BadFile> {};

// The head of a valid file up to the first page's contents, which a case fills in from
// line 6 on.
std::string withObjects(const std::string& objects) {
  return "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\",\n"
         "\"object\": {\n"
         "  \"class\": \"Form\",\n"
         "  \"children\": [\n"
         "    {\"class\": \"Page\", \"children\": [\n" +
         objects + "\n]}]}}\n";
}

// A refused file leaves the host's error stack as it found it: an entry made before the load
// is still there, and nothing of the load is.
TEST_P(FormFileRefuses, NamesTheLineAndOpensNothing) {
  const BadFile& c = GetParam();
  fs::path f = dir.path() / "bad.form.json";
  writeAll(f, c.text);
  desk.pushError(err::peInvalidParameter, "made before the load");
  try {
    loadFormFile(desk, f);
    FAIL() << "loaded";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.line, c.line) << e.what();
    EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    EXPECT_EQ(std::string(e.what()).rfind(f.string() + ":", 0), 0u) << e.what();
  }
  EXPECT_TRUE(desk.windowNames().empty());
  EXPECT_EQ(desk.errorCode(), err::peInvalidParameter);
  EXPECT_TRUE(desk.errorPop());
  EXPECT_FALSE(desk.errorPop());
}

const BadFile kBadFiles[] = {
    {"Syntax", "{\"format\": 1,\n\"kind\": \"form\"\n\"title\": \"T\"}", 3, "expected '}'"},
    {"NotAnObject", "[1, 2]", 1, "one JSON object"},
    {"UnknownKey", "{\"format\": 1, \"kind\": \"form\",\n\"title\": \"T\",\n\"colour\": 1, \"object\": {\"class\": \"Form\"}}", 3,
     "unknown key \"colour\""},
    {"FormatNumber", "{\"format\": 2, \"kind\": \"form\", \"title\": \"T\", \"object\": {}}", 1, "format 2"},
    {"Kind", "{\"format\": 1,\n \"kind\": \"table\", \"title\": \"T\", \"object\": {}}", 2, "\"form\" or \"report\""},
    {"ReportMode", "{\"format\": 1, \"kind\": \"report\", \"title\": \"T\",\n\"mode\": \"run\", \"object\": {}}", 2,
     "design, print or data"},
    {"MissingObject", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\"}", 1, "\"object\" is missing"},
    {"RootClass", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\",\n\"object\": {\"class\": \"Report\"}}", 2,
     "of class Form"},
    {"UnknownClass", "", 6, "no class \"Fild\""},
    {"UnknownProperty", "", 7, "\"Colour\" is not a property of Field"},
    {"RefusedValue", "", 8, "refuses \"(1,x)\" for Position"},
    {"ReadOnly", "", 7, "FullName of Field is set by the host"},
    {"NumberNotText", "", 7, "a text as the host shows it"},
    // A property's name is the host's, whatever its case.
    {"PropertyTwiceInAnotherCase", "", 8, "the property size is given twice"},
    {"FormatTwiceInAnotherCase", "", 8, "the property format.numberformat is given twice"},
    // What one object's keys passed is no pass for the next one's: a property of the class
    // before, a key spelt as one before and given twice.
    {"PropertyOfTheClassBeforeOnly", "", 8, "\"Font.Size\" is not a property of Line"},
    {"TwiceInTheSpellingOfTheObjectBefore", "", 8, "the property SIZE is given twice"},
    {"NameAmongTheProperties", "", 7, "name is not kept among the properties"},
    {"ColumnCountAmongTheProperties", "", 7, "a TableFrame's columns are kept in \"columns\""},
    {"SelectedAmongTheProperties", "", 8, "SELECT is not kept among the properties"},
    {"RecordOutsideTableFrame", "", 6, "first object of a TableFrame"},
    {"PageInsideBox", "", 7, "cannot stand inside a Box"},
    {"SameNameTwice", "", 7, "named \"a\""},
    {"BlankName", "", 6, "is blank"},
    {"ColumnsOnField", "", 6, "only a TableFrame has \"columns\""},
    {"TableFrameWithoutRecord", "", 7, "first object of a TableFrame is its Record"},
    // Keys after an object's contents, and contents before its class, are checked all the same.
    {"RefusedValueAfterContents", "", 8, "refuses \"(1,x)\" for Position"},
    {"SameNameAfterContents", "", 7, "named \"a\""},
    {"UnknownClassInsideContentsBeforeTheClass", "", 7, "no class \"Fild\""},
    {"ObjectBeforeTheHead", "{\"object\": {\"class\": \"Form\"},\n\"format\": 1, \"kind\": \"form\",\n\"title\": \"T\", \"mode\": \"print\"}", 3,
     "design or run"},
    // A whole number written with a fraction or an exponent, or past what a whole number holds,
    // is named as what it is, not as "a number".
    {"PlaceWithAFraction", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\",\n\"position\": {\"x\": 0, \"y\": 0,\n"
     "\"w\": 1.5, \"h\": 1}, \"object\": {\"class\": \"Form\"}}", 3,
     "\"w\" is a whole number, written without a fraction or exponent"},
    {"FormatWithAFraction", "{\n\"format\": 1.0, \"kind\": \"form\", \"title\": \"T\", \"object\": {}}", 2,
     "\"format\" is a whole number, written without a fraction or exponent"},
    {"PlacePastAWholeNumber", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\",\n\"position\": {\n"
     "\"x\": 99999999999999999999, \"y\": 0, \"w\": 1, \"h\": 1}, \"object\": {\"class\": \"Form\"}}", 3,
     "\"x\" is out of range"},
    {"DataModelNotAList", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\",\n\"dataModel\": \":WORK:A.DB\",\n"
     "\"object\": {\"class\": \"Form\"}}", 2, "\"dataModel\" is a list, not a text"},
    {"DataModelNumber", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\", \"dataModel\": [\n\":WORK:A.DB\",\n 7],\n"
     "\"object\": {\"class\": \"Form\"}}", 3, "a table of the data model is a text"},
    {"DataModelBlank", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\", \"dataModel\": [\n\" \"],\n"
     "\"object\": {\"class\": \"Form\"}}", 2, "is blank"},
    {"DataModelTwice", "{\"format\": 1, \"kind\": \"form\", \"title\": \"T\", \"dataModel\": [\":WORK:A.DB\",\n"
     "\":work:a.db\"],\n\"object\": {\"class\": \"Form\"}}", 2, "is in the data model twice"},
};

BadFile withBody(BadFile c) {
  static std::vector<std::string> keep;
  std::string objects;
  const std::string n = c.name;
  if (n == "UnknownClass") objects = "{\"class\": \"Fild\"}";
  if (n == "UnknownProperty") objects = "{\"class\": \"Field\", \"properties\": {\n\"Colour\": \"Red\"}}";
  if (n == "RefusedValue") objects = "{\"class\": \"Field\", \"properties\": {\n\"Size\": \"(10,10)\",\n\"Position\": \"(1,x)\"}}";
  if (n == "PropertyTwiceInAnotherCase")
    objects = "{\"class\": \"Field\", \"properties\": {\n\"Size\": \"(10,10)\",\n\"size\": \"(20,20)\"}}";
  if (n == "FormatTwiceInAnotherCase")
    objects = "{\"class\": \"Field\", \"properties\": {\n\"Format.NumberFormat\": \"Fixed\",\n\"format.numberformat\": \"Fixed\"}}";
  if (n == "NameAmongTheProperties") objects = "{\"class\": \"Field\", \"properties\": {\n\"name\": \"b\"}}";
  if (n == "ColumnCountAmongTheProperties") objects = "{\"class\": \"TableFrame\", \"properties\": {\n\"NCols\": \"3\"}}";
  if (n == "SelectedAmongTheProperties")
    objects = "{\"class\": \"Field\", \"properties\": {\n\"Size\": \"(10,10)\",\n\"SELECT\": \"True\"}}";
  if (n == "ReadOnly") objects = "{\"class\": \"Field\", \"properties\": {\n\"FullName\": \"x\"}}";
  if (n == "NumberNotText") objects = "{\"class\": \"Field\", \"properties\": {\n\"Font.Size\": 12\n}}";
  if (n == "RecordOutsideTableFrame") objects = "{\"class\": \"Record\"}";
  if (n == "PageInsideBox") objects = "{\"class\": \"Box\", \"children\": [\n{\"class\": \"Page\"}]}";
  if (n == "SameNameTwice") objects = "{\"class\": \"Box\", \"name\": \"a\"},\n{\"class\": \"Field\", \"name\": \"a\"}";
  if (n == "BlankName") objects = "{\"class\": \"Box\", \"name\": \" \"}";
  if (n == "ColumnsOnField") objects = "{\"class\": \"Field\", \"columns\": [1440]}";
  if (n == "RefusedValueAfterContents")
    objects = "{\"class\": \"Box\", \"children\": [],\n\"properties\": {\n\"Position\": \"(1,x)\"}}";
  if (n == "SameNameAfterContents") objects = "{\"class\": \"Box\", \"name\": \"a\"},\n{\"class\": \"Field\", \"children\": [], \"name\": \"a\"}";
  if (n == "UnknownClassInsideContentsBeforeTheClass") objects = "{\"children\": [\n{\"class\": \"Fild\"}], \"class\": \"Box\"}";
  if (n == "PropertyOfTheClassBeforeOnly")
    objects = "{\"class\": \"Field\", \"properties\": {\"Font.Size\": \"12\"}},\n"
              "{\"class\": \"Line\", \"properties\": {\n\"Font.Size\": \"12\"}}";
  if (n == "TwiceInTheSpellingOfTheObjectBefore")
    objects = "{\"class\": \"Field\", \"properties\": {\"SIZE\": \"(1,2)\"}},\n"
              "{\"class\": \"Field\", \"properties\": {\"Size\": \"(1,2)\",\n\"SIZE\": \"(3,4)\"}}";
  if (n == "TableFrameWithoutRecord") objects = "{\"class\": \"TableFrame\", \"children\": [\n{\"class\": \"Field\"}]}";
  if (!objects.empty()) {
    keep.push_back(withObjects(objects));
    c.text = keep.back().c_str();
  }
  return c;
}

std::vector<BadFile> badFiles() {
  std::vector<BadFile> out;
  for (auto c : kBadFiles) out.push_back(withBody(c));
  return out;
}

INSTANTIATE_TEST_SUITE_P(Cases, FormFileRefuses, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A file is read in pieces: a line far into a big file is counted across them all, for a
// value the schema refuses and for text that is not JSON alike. Where the quick reader stops
// short far into it (text that is no JSON, a number only the library reads), the objects
// before were made as it went, and the library, reading on, names the line.
TEST_F(FormFileTest, NamesTheLineFarIntoABigFile) {
  const std::pair<std::string, std::string> cases[] = {
      {"{\"class\": \"Box\", \"properties\": {\"Position\": \"(1,x)\"}}", "refuses \"(1,x)\""},
      {"{\"class\": \"Box\", \"properties\": {\"Position\" \"(1,2)\"}}", "expected ':'"},
      {"{\"class\": \"Box\", \"properties\": {\"Position\": \"(1,\x01)\"}}", "control character"},
      {"{\"class\": \"TableFrame\", \"columns\": [1e-400]}", "a column width is a whole number"},
  };
  for (const int count : {4000, 12000}) {
    SCOPED_TRACE(count);
    std::string boxes;
    for (int i = 0; i < count; ++i) boxes += "{\"class\": \"Box\", \"properties\": {\"Position\": \"(1,2)\"}},\n";
    // The head takes five lines, so the boxes start on line 6.
    const long bad = 6 + count;
    for (const auto& [last, says] : cases) {
      writeAll(file("big.form.json"), withObjects(boxes + last));
      ASSERT_GT(fs::file_size(file("big.form.json")), 3u * 64 * 1024);
      try {
        loadFormFile(desk, file("big.form.json"));
        FAIL() << "loaded";
      } catch (const FormFileError& e) {
        EXPECT_EQ(e.line, bad) << e.what();
        EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
      }
      EXPECT_TRUE(desk.windowNames().empty());
    }
  }
}

// The loader hands the host a point or whole number written as the value's own text as the
// value it reads as, and any other spelling as its text: either way the object ends as a write
// of the text leaves it, and a refused text is worded as the file has it.
TEST_F(FormFileTest, ValuesLoadAsAWriteOfTheirTextLeavesThem) {
  const std::pair<std::string, std::string> cases[] = {
      {"Position", "(240,0)"},  {"Position", "(-15,7)"},  {"Position", "(007,0)"},
      {"Position", "(-0,1)"},   {"Position", "( 1,2)"},   {"Position", "(1,2) "},
      {"Position", "(1.5,2)"},  {"Position", "(1e3,2)"},  {"Position", "(+1,2)"},
      {"Position", "(1,2"},     {"Position", "(,2)"},     {"Position", "(1,,2)"},
      {"Position", "(123456789012345,-123456789012345)"}, {"Position", "(1234567890123456,1)"},
      {"Position", "(99999999999999999999,1)"},           {"Position", "(1,2)x"},
      {"Position", "(0099999999999999999999,1)"},
      {"Font.Size", "10"},      {"Font.Size", "-3"},      {"Font.Size", "0"},
      {"Font.Size", "010"},     {"Font.Size", "-0"},      {"Font.Size", "+5"},
      {"Font.Size", "40000"},   {"Font.Size", "040000"},  {"Font.Size", "-040000"},
      {"Font.Size", "10.4"},    {"Font.Size", ""},
      {"Font.Size", " 10"},     {"Font.Size", "1234567890123456"},
  };
  for (const auto& [prop, text] : cases) {
    SCOPED_TRACE(prop + " " + text);
    desk.openDocument("form", "Written");
    desk.addObject("Written", "Field", "f", "", {});
    std::string written;
    try {
      Window& w = desk.window("Written");
      const ObjId f = desk.object(w, "f").id;
      desk.setProperty(w.id, f, prop, text);
      written = desk.getPropertyAsString(w.id, f, prop);
    } catch (const HostError& e) {
      desk.errorClear();
      written = "refused: " + e.text();
    }
    desk.close("Written");
    writeAll(file("v.form.json"),
             withObjects("{\"class\": \"Field\", \"name\": \"f\", \"properties\": {\"" + prop + "\": " +
                         nlohmann::json(text).dump() + "}}"));
    std::string loaded;
    try {
      const WinId id = loadFormFile(desk, file("v.form.json"));
      loaded = desk.getPropertyAsString(id, desk.object(desk.window(id), "f").id, prop);
      desk.close("T");
    } catch (const FormFileError& e) {
      const std::string says = "the host refuses " + nlohmann::json(text).dump() + " for " + prop + ": ";
      ASSERT_EQ(e.reason.rfind(says, 0), 0u) << e.what();
      loaded = "refused: " + e.reason.substr(says.size());
    }
    EXPECT_EQ(loaded, written);
  }
}

// The loader reads one object after another at the same depth in the same room: each starts
// afresh, with none of the keys, names or properties of the one before it.
TEST_F(FormFileTest, ObjectsOneAfterAnotherAtADepthTakeNothingFromTheOneBefore) {
  const std::string two =
      "{\"class\": \"Box\", \"name\": \"first\", \"properties\": {\"Color\": \"Yellow\"}, \"children\": [\n"
      "  {\"class\": \"Field\", \"name\": \"a\", \"properties\": {\"Position\": \"(1,2)\"}},\n"
      "  {\"class\": \"Field\", \"name\": \"b\"}]},\n"
      "{\"class\": \"Box\", \"children\": [\n"
      "  {\"class\": \"Field\", \"name\": \"a\"},\n"
      "  {\"class\": \"Field\", \"name\": \"b\"}]}";
  writeAll(file("two.form.json"), withObjects(two));
  loadFormFile(desk, file("two.form.json"));
  Window& w = desk.window("T");
  const std::vector<ObjId> order = desk.objectOrder(w);
  ASSERT_EQ(order.size(), 7u);  // the page, two boxes and four fields
  std::vector<std::string> seen;
  for (ObjId id : order)
    seen.push_back(desk.fullName(w, w.objects.at(id)) + " " + desk.getPropertyAsString(w.id, id, "Position") +
                   (w.objects.at(id).cls == "Box" ? " " + desk.getPropertyAsString(w.id, id, "Color") : ""));
  const std::vector<std::string> want = {
      "#Page2 (0,0)",       "#Page2.first (0,0) Yellow", "#Page2.first.a (1,2)", "#Page2.first.b (0,0)",
      "#Page2.#Box6 (0,0) White", "#Page2.#Box6.a (0,0)", "#Page2.#Box6.b (0,0)"};
  EXPECT_EQ(seen, want);
  desk.close("T");
  // Names are taken within one container: the second box's own two of a name are refused.
  std::string twice = two;
  twice.replace(twice.rfind("\"b\""), 3, "\"a\"");
  writeAll(file("twice.form.json"), withObjects(twice));
  try {
    loadFormFile(desk, file("twice.form.json"));
    FAIL() << "loaded";
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.line, 11) << e.what();
    EXPECT_NE(std::string(e.what()).find("named \"a\""), std::string::npos) << e.what();
  }
  EXPECT_TRUE(desk.windowNames().empty());
}

TEST_F(FormFileTest, RefusesNestingDeeperThan64) {
  for (int depth : {64, 65}) {
    // Boxes inside boxes, the field innermost at that depth: the page is level 1.
    std::string open, close;
    for (int i = 2; i < depth; ++i) {
      open += "{\"class\": \"Box\", \"children\": [\n";
      close += "]}";
    }
    writeAll(file("deep.json"), withObjects(open + "{\"class\": \"Field\"}" + close));
    if (depth == 64) {
      EXPECT_NO_THROW(loadFormFile(desk, file("deep.json")));
      desk.close("T");
    } else {
      try {
        loadFormFile(desk, file("deep.json"));
        FAIL() << "a form nested " << depth << " deep loaded";
      } catch (const FormFileError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than 64"), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_TRUE(desk.windowNames().empty());
}

TEST_F(FormFileTest, RefusesHostileNestingBeforeBuildingIt) {
  writeAll(file("deep.json"), std::string(100000, '[') + std::string(100000, ']'));
  try {
    loadFormFile(desk, file("deep.json"));
    FAIL();
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.line, 1);
    EXPECT_NE(std::string(e.what()).find("deeper than 64"), std::string::npos) << e.what();
  }
}

TEST_F(FormFileTest, RefusesAFileOver64MiBUnread) {
  writeAll(file("big.json"), "{");
  fs::resize_file(file("big.json"), kFormFileMaxBytes + 1);
  try {
    loadFormFile(desk, file("big.json"));
    FAIL();
  } catch (const FormFileError& e) {
    EXPECT_EQ(e.line, 0);
    EXPECT_NE(std::string(e.what()).find("64 MiB"), std::string::npos) << e.what();
  }
}

TEST_F(FormFileTest, MissingFileSaysItCannotBeRead) {
  try {
    loadFormFile(desk, file("none.json"));
    FAIL();
  } catch (const FormFileError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
  }
}

TEST_F(FormFileTest, FailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  buildOrders();
  const WinId id = desk.window("Orders").id;
  saveFormFile(desk, id, file("orders.json"));
  const std::string old = readAll(file("orders.json"));
  // A text that is not UTF-8 cannot be written as JSON.
  desk.setProp("Orders", "title", "Text", "caf\xE9");
  EXPECT_THROW(saveFormFile(desk, id, file("orders.json")), FormFileError);
  EXPECT_EQ(readAll(file("orders.json")), old);
  // A rename that fails (a directory stands where the file should go).
  desk.setProp("Orders", "title", "Text", "fine");
  fs::create_directories(file("taken") / "inside");
  EXPECT_THROW(saveFormFile(desk, id, file("taken")), FormFileError);
  EXPECT_TRUE(fs::is_directory(file("taken") / "inside"));
  EXPECT_TRUE(hiddenFiles(dir.path()).empty());
}

TEST_F(FormFileTest, SaveKeepsTheOldFilesPermissions) {
  buildOrders();
  writeAll(file("orders.json"), "old");
  ::chmod(file("orders.json").c_str(), 0600);
  saveFormFile(desk, desk.window("Orders").id, file("orders.json"));
  struct stat st;
  ASSERT_EQ(::stat(file("orders.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(readAll(file("orders.json")), "old");
}

TEST_F(FormFileTest, OnlyFormsAndReportsAreSaved) {
  WinId lib = desk.openDocument("library", "Lib");
  EXPECT_THROW(saveFormFile(desk, lib, file("lib.json")), FormFileError);
  EXPECT_FALSE(fs::exists(file("lib.json")));
}

}  // namespace
}  // namespace deskside
