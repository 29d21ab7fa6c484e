// The mapping to the host's model: what each class, property and value of the corpus becomes,
// and what writing the host's form back changes in the file.
#include <gtest/gtest.h>

#include <functional>

#include "formats/lfm/Mapping.h"
#include "formats/lfm/Reader.h"
#include "formats/lfm/Writer.h"
#include "LfmTestSupport.h"

namespace deskside::lfm {
namespace {

using Lines = std::vector<std::string>;

Document corpus(const char* name) { return readLfmFile(test::corpusDir() / name); }

// Depth first, the object itself before its children, and the first match wins; null if there is
// none. The pointer leads into the tree, so a change made through it changes the form, and it
// dangles once the vector that holds the object grows or loses elements before it.
HostObject* find(HostObject& h, const std::string& name) {
  if (h.name == name) return &h;
  for (HostObject& c : h.children)
    if (HostObject* hit = find(c, name)) return hit;
  return nullptr;
}

// The cast only lets find() serve a const form; the result is const again. A missing object throws
// with its name, so a wrong name in a table ends the test with a clear message and not with a null
// pointer.
const HostObject& object(const HostForm& f, const std::string& name) {
  const HostObject* h = find(const_cast<HostObject&>(f.form), name);
  if (!h) throw std::runtime_error("no object " + name);
  return *h;
}

std::string prop(const HostForm& f, const std::string& obj, const char* p) {
  const HostProp* hp = object(f, obj).find(p);
  return hp ? hp->text : "<none>";
}

// The controls are children of the page, and the page is the first child of the form. With no
// page, at() throws.
HostObject& page(HostForm& f) { return f.form.children.at(0); }

// ---------------------------------------------------------------- reading

struct Expect {
  const char* object;
  const char* cls;
  // True for an object that keeps the class it has in the file, such as TTimer, and false for one
  // that became a class of the host, such as Field.
  bool foreign;
  std::vector<std::pair<const char*, const char*>> props;  // "<none>" for one not given
};

void check(const HostForm& f, const std::vector<Expect>& rows) {
  for (const Expect& e : rows) {
    const HostObject& h = object(f, e.object);
    EXPECT_EQ(h.cls, e.cls) << e.object;
    EXPECT_EQ(h.foreign, e.foreign) << e.object;
    for (const auto& [p, v] : e.props) EXPECT_EQ(prop(f, e.object, p), v) << e.object << "." << p;
  }
}

// At 96 ppi a pixel is 15 twips; the form's font (MS Sans Serif, -12 px: 9 pt) reaches every
// control that has none of its own; a label sizes to fit unless it says otherwise.
TEST(LfmMapping, DataAwareFormAt96Ppi) {
  const HostForm f = toHost(corpus("customers.lfm"));
  EXPECT_EQ(f.title, "Customers");
  ASSERT_TRUE(f.place);
  // 412 pixels across and 420 down, as twips: 6180 and 6300.
  EXPECT_EQ(f.place->x, 412 * 15);
  EXPECT_EQ(f.place->h, 420 * 15);
  EXPECT_EQ(f.dataModel, (std::vector<std::string>{"customer.dbf", "orders.dbf", "reps.dbf"}));
  EXPECT_EQ(f.form.cls, "Form");
  // The page has its size in twips too: 8400 / 15 = 560 pixels by 6300 / 15 = 420.
  EXPECT_EQ(page(const_cast<HostForm&>(f)).find("Size")->text, "(8400,6300)");
  // NameLabel's position (240,300) is 16 by 20 pixels. The data source and the table keep their
  // own classes and get a position but no size, since they are not visible controls.
  check(f, {
               {"NameLabel", "Text", false,
                {{"Text", "Name:"}, {"Position", "(240,300)"}, {"Size", "(540,225)"}, {"Font.Typeface", "MS Sans Serif"},
                 {"Font.Size", "9"}, {"Design.SizeToFit", "True"}, {"Color", "<none>"}}},
               {"NameEdit", "Field", false,
                {{"FieldName", "Name"}, {"TableName", "customer.dbf"}, {"Font.Typeface", "MS Sans Serif"}}},
               {"CityLabel", "Field", false, {{"FieldName", "City"}, {"TableName", "customer.dbf"}}},
               {"NotesMemo", "Field", false, {{"Design.SizeToFit", "<none>"}}},
               {"CountryCombo", "Field", false, {{"FieldName", "Country"}}},
               {"RepCombo", "Field", false, {{"FieldName", "RepNo"}, {"TableName", "customer.dbf"}}},
               {"OrdersGrid", "TableFrame", false, {{"TableName", "orders.dbf"}, {"Color", "16777215"}}},
               {"SaveButton", "Button", false, {{"LabelText", "&Save"}, {"Size", "(1125,375)"}}},
               {"CloseButton", "Button", false, {{"LabelText", "Close"}}},
               {"CustomersSource", "TDataSource", true, {{"Position", "(6600,360)"}, {"Size", "<none>"}}},
               {"CustomersTable", "TDbf", true, {{"Position", "(7200,360)"}}},
           });
  // Columns of 80, 96 and 100 pixels, at 15 twips each.
  EXPECT_EQ(object(f, "OrdersGrid").columns, (std::vector<long>{1200, 1440, 1500}));
}

// At 120 ppi a pixel is 12 twips. A control with a font of its own does not take the parent's
// typeface; shapes pick Box or Ellipse by their Shape, bevels Box or Line.
TEST(LfmMapping, ShapesContainersAndGridsAt120Ppi) {
  const HostForm f = toHost(corpus("layout.lfm"));
  // Colours are numbers with red in the lowest byte and blue in the highest: clNavy is 0x800000 =
  // 8388608 and clRed is 255. Sizes divide by 12 here, so the header's (9600,720) is 800 by 60
  // pixels and the frame's thickness of 24 is 2 pixels.
  check(f, {
               {"HeaderPanel", "Box", false, {{"Size", "(9600,720)"}, {"Color", "8388608"}}},
               {"TitleLabel", "Text", false,
                {{"Font.Size", "14"}, {"Font.Typeface", "<none>"}, {"Font.Color", "65535"}, {"Design.SizeToFit", "False"}}},
               {"LogoImage", "Bitmap", false, {{"Position", "(8880,72)"}}},
               {"FiguresBox", "Box", false, {}},
               {"RevenueText", "Text", false, {{"Text", "Revenue"}, {"Design.SizeToFit", "<none>"}}},
               {"RevenueEdit", "Field", false, {{"Font.Typeface", "Courier New"}, {"Font.Size", "9"}}},
               {"CostSpin", "Field", false, {{"Font.Typeface", "MS Sans Serif"}, {"Font.Size", "9"}, {"Font.Style", "0"}}},
               {"CountSpin", "Field", false, {}},
               {"CodeEdit", "Field", false, {}},
               {"ChartShape", "Box", false,
                {{"Color", "12632256"}, {"Frame.Color", "8421504"}, {"Frame.Thickness", "24"}}},
               {"DotShape", "Ellipse", false, {{"Color", "255"}, {"Line.Thickness", "<none>"}}},
               {"OvalShape", "Ellipse", false, {}},
               {"RoundShape", "Box", false, {}},
               {"Divider", "Line", false, {{"Size", "(9120,36)"}}},
               {"SideRule", "Line", false, {}},
               {"FrameBevel", "Box", false, {}},
               {"FiguresGrid", "TableFrame", false, {}},
               {"PlainGrid", "TableFrame", false, {}},
               {"OkButton", "Button", false, {{"LabelText", "OK"}}},
           });
  EXPECT_EQ(object(f, "HeaderPanel").children.size(), 2u);
  // Three columns of 90 pixels and one of 100. PlainGrid below has one default width of 100
  // pixels, which is repeated for each of its three columns.
  EXPECT_EQ(object(f, "FiguresGrid").columns, (std::vector<long>{1080, 1080, 1080, 1200}));
  EXPECT_EQ(object(f, "PlainGrid").columns, (std::vector<long>{1200, 1200, 1200}));
  EXPECT_EQ(page(const_cast<HostForm&>(f)).find("Color")->text, "12632256");
}

// Bold and italic are the host's bits 2 and 4; underline and strike-out 16 and 8.
TEST(LfmMapping, FontStylesAndOtherClassesAt144Ppi) {
  // At 144 ppi a pixel is 1440 / 144 = 10 twips, so the check box of (960,240) is 96 by 24 pixels.
  // The label's style 24 is 16 + 8, underlined and struck out. The menu item has no place on the
  // form and so gets no position.
  const HostForm f = toHost(corpus("values.lfm"));
  check(f, {
               {"GreetingLabel", "Text", false, {{"Font.Style", "24"}, {"Font.Size", "10"}, {"Position", "(240,240)"}}},
               {"AgreeCheck", "TCheckBox", true, {{"Position", "(2800,720)"}, {"Size", "(960,240)"}}},
               {"Tick", "TTimer", true, {{"Position", "(3360,2000)"}, {"Size", "<none>"}}},
               {"QuitItem", "TMenuItem", true, {{"Position", "<none>"}}},
               {"SheetNote", "Text", false, {{"Text", "On a page"}}},
           });
  EXPECT_EQ(object(toHost(corpus("layout.lfm")), "HeaderPanel").find("Color")->text, "8388608");
  // The three escaped bytes are the UTF-8 form of an en dash; the title reaches the host as UTF-8.
  EXPECT_EQ(toHost(corpus("values.lfm")).title, "Prices '24 \xE2\x80\x93 totals");
  EXPECT_EQ(toHost(corpus("inherited.lfm")).form.children[0].children.size(), 3u);
  EXPECT_EQ(prop(toHost(corpus("plain.lfm")), "Picture", "Position"), "(2520,840)");
}

TEST(LfmMapping, MappedHostPropertiesOfAClass) {
  // The second argument says whether the class is one kept from the file, as foreign does on an
  // object.
  const auto field = mappedHostProperties("Field", false);
  for (const char* p : {"Position", "Size", "Color", "Font.Typeface", "Font.Size", "Font.Style", "Font.Color",
                        "Design.SizeToFit", "Visible", "FieldName", "TableName"})
    EXPECT_NE(std::find(field.begin(), field.end(), p), field.end()) << p;
  EXPECT_EQ(std::find(field.begin(), field.end(), "Text"), field.end());
  // The answer goes by class and not by object: Size is listed although a timer has none, and
  // writing has to leave it out for such an object.
  EXPECT_EQ(mappedHostProperties("TTimer", true), (std::vector<std::string>{"Position", "Size"}));
  const auto ellipse = mappedHostProperties("Ellipse", false);
  // A line's thickness has a different name for each shape: an Ellipse has Line.Thickness where a
  // Box has Frame.Thickness.
  EXPECT_NE(std::find(ellipse.begin(), ellipse.end(), "Line.Thickness"), ellipse.end());
  EXPECT_EQ(std::find(ellipse.begin(), ellipse.end(), "Frame.Thickness"), ellipse.end());
}

// ---------------------------------------------------------------- writing back

std::vector<std::string> diffAfter(const Document& doc, const HostForm& now) {
  // Compares with the text as it was read, so a line that is merely reformatted shows up as well.
  // Lines are split at the newline alone, which is why the expectations for layout.lfm, a file
  // with CRLF line ends, carry a "\r".
  return test::lineDiff(doc.source, writeLfm(fromHost(doc, now).doc));
}

// Runs over whatever .lfm files the corpus directory holds, so a file added there is tested
// without a change here.
TEST(LfmMapping, TheFormAsReadWritesBackTheFileUnchanged) {
  for (const auto& file : test::corpusFiles()) {
    const Document doc = readLfmFile(file);
    const Written w = fromHost(doc, toHost(doc));
    // Compares the whole text and not the line diff, which would not notice a missing newline at
    // the end of the file.
    EXPECT_EQ(writeLfm(w.doc), doc.source) << file;
    EXPECT_TRUE(w.changes.empty()) << file;
  }
}

TEST(LfmMapping, AMovedObjectChangesItsLeftAloneWithTheRounding) {
  const Document doc = corpus("layout.lfm");
  HostForm f = toHost(doc);
  // Both coordinates are set, but 1200 twips is the 100 pixels the object's Top already has, so
  // only Left may change. 1130 / 12 = 94.17 rounds to 94.
  find(f.form, "DotShape")->set("Position", "(1130,1200)");
  const Written w = fromHost(doc, f);
  EXPECT_EQ(test::lineDiff(doc.source, writeLfm(w.doc)), (Lines{"-    Left = 420\r", "+    Left = 94\r"}));
  // ASSERT, since the lines below index the first change.
  ASSERT_EQ(w.changes.size(), 1u);
  EXPECT_EQ(w.changes[0].object, "DotShape");
  EXPECT_EQ(w.changes[0].property, "Left");
  EXPECT_EQ(w.changes[0].before, "420");
  EXPECT_EQ(w.changes[0].after, "94");
  EXPECT_EQ(w.changes[0].note, "1130 twips at 120 ppi = 94.17 px, rounded to 94");
}

// A control that showed the form's font gets the font's lines of its own before one changes, so
// that the rest of it stays as it was; a height stays a height.
TEST(LfmMapping, AChangedInheritedFontIsWrittenAsTheControlsOwn) {
  const Document doc = corpus("customers.lfm");
  HostForm f = toHost(doc);
  // One changed property brings three lines: the typeface, the height the label showed until now,
  // and ParentFont = False, without which the control would go on taking its parent's font.
  find(f.form, "NameLabel")->set("Font.Typeface", "Arial");
  // 8 points at 96 ppi are 8 * 96 / 72 = 10.67 pixels, rounded to 11. It is written as a negative
  // Font.Height, because the form's font, which the button takes over, is given that way.
  find(f.form, "SaveButton")->set("Font.Size", "8");
  EXPECT_EQ(diffAfter(doc, f), (Lines{"+    Font.Height = -12", "+    Font.Name = 'Arial'", "+    ParentFont = False",
                                      "+    Font.Height = -11", "+    Font.Name = 'MS Sans Serif'",
                                      "+    ParentFont = False"}));
}

TEST(LfmMapping, StylesColoursAndSizeToFitAreWrittenAsTheFileWritesThem) {
  // The way a value is written follows the file: the title's size stays a Font.Size because the
  // file has one, and the shape's colour goes to Brush.Color. A colour with a name gets the name,
  // 255 becoming clRed, and one without stays a number. The expected lines stand in file order,
  // not in the order of the calls.
  const Document doc = corpus("layout.lfm");
  HostForm f = toHost(doc);
  find(f.form, "HeaderPanel")->set("Color", "255");
  find(f.form, "TitleLabel")->set("Font.Style", "2");
  find(f.form, "TitleLabel")->set("Font.Size", "12");
  find(f.form, "DotShape")->set("Color", "1193046");
  find(f.form, "RevenueText")->set("Design.SizeToFit", "True");
  find(f.form, "RevenueEdit")->set("Visible", "False");
  EXPECT_EQ(diffAfter(doc, f),
            (Lines{"-    Color = clNavy\r", "+    Color = clRed\r", "-      Font.Size = 14\r", "+      Font.Size = 12\r",
                   "+      Font.Style = [fsBold]\r", "+      AutoSize = True\r", "+      Visible = False\r",
                   "-    Brush.Color = clRed\r", "+    Brush.Color = 1193046\r"}));
}

TEST(LfmMapping, BindingAFieldNamesADataSourceForItsTable) {
  const Document doc = corpus("customers.lfm");
  HostForm f = toHost(doc);
  // The file already has a data source for orders.dbf, so OrdersSource is used again and no block
  // is added.
  find(f.form, "NameEdit")->set("TableName", "orders.dbf");
  find(f.form, "NameEdit")->set("FieldName", "OrderNo");
  find(f.form, "NotesMemo")->set("TableName", "");
  // No data source in the file leads to staff.dbf, so the writer adds a table and a data source
  // and points the label at the new source.
  find(f.form, "CityLabel")->set("TableName", "staff.dbf");
  const Written w = fromHost(doc, f);
  const std::string out = writeLfm(w.doc);
  const auto diff = test::lineDiff(doc.source, out);
  EXPECT_EQ(diff, (Lines{"-    DataField = 'Name'", "-    DataSource = CustomersSource", "+    DataField = 'OrderNo'",
                         "+    DataSource = OrdersSource", "-    DataSource = CustomersSource",
                         "+    DataSource = Dbf1Source", "-    DataSource = CustomersSource",
                         "+  object Dbf1: TDbf", "+    TableName = 'staff.dbf'", "+  end",
                         "+  object Dbf1Source: TDataSource", "+    DataSet = Dbf1", "+  end"}));
  // Reading the output again proves that the new names connect: CityLabel leads to Dbf1Source,
  // that to Dbf1, and that to staff.dbf. NotesMemo has lost its DataSource line and so has no
  // table.
  const HostForm back = toHost(readLfm(out, "again.lfm"));
  EXPECT_EQ(prop(back, "CityLabel", "TableName"), "staff.dbf");
  EXPECT_EQ(prop(back, "NotesMemo", "TableName"), "<none>");
  // The new table joins the data model although only a control named it.
  EXPECT_EQ(back.dataModel, (std::vector<std::string>{"customer.dbf", "orders.dbf", "reps.dbf", "staff.dbf"}));
}

TEST(LfmMapping, ATableAddedToTheDataModelGetsADataSource) {
  const Document doc = corpus("plain.lfm");
  HostForm f = toHost(doc);
  // No control uses this table; being in the data model is enough to get both blocks. The same
  // name yields a TDbf in the form made from nothing at the end of this file, so the name alone
  // does not decide the class.
  f.dataModel.push_back(":WORK:ORDERS.DB");
  const std::string out = writeLfm(fromHost(doc, f).doc);
  EXPECT_EQ(test::lineDiff(doc.source, out),
            (Lines{"+  object SQLQuery1: TSQLQuery", "+    TableName = ':WORK:ORDERS.DB'", "+  end",
                   "+  object SQLQuery1Source: TDataSource", "+    DataSet = SQLQuery1", "+  end"}));
}

// One change to a form read from the named corpus file, and the error it must give. The message
// starts with the bare file name, without its directory.
struct Refused {
  const char* what;
  const char* file;
  std::function<void(HostForm&)> change;
  const char* message;
};

TEST(LfmMapping, ChangesTheFormatCannotHoldAreRefusedNamingTheLine) {
  const std::vector<Refused> cases = {
      {"a plain edit bound", "plain.lfm", [](HostForm& f) { find(f.form, "Edit1")->set("FieldName", "Name"); },
       "plain.lfm:16: Edit1 is a TEdit, which cannot be bound to a table's field; a data-aware control (TDBEdit, "
       "TDBMemo, TDBComboBox...) can"},
      {"an object moved", "layout.lfm",
       [](HostForm& f) {
         // Copied before the erase, which destroys the original. The erase takes the panel's first
         // child, so TitleLabel has to be first in HeaderPanel. The reference to the panel's
         // children must not be used after the push_back below, which may move the page's
         // children.
         HostObject title = *find(f.form, "TitleLabel");
         auto& panel = find(f.form, "HeaderPanel")->children;
         panel.erase(panel.begin());
         page(f).children.push_back(title);
       },
       "layout.lfm:33: TitleLabel was moved into another container; a move is not written into a form file"},
      {"no counterpart", "plain.lfm",
       [](HostForm& f) {
         // This object has no block in the file, so its message names the file without a line.
         HostObject g;
         g.cls = "Crosstab";
         g.name = "Sums";
         page(f).children.push_back(g);
       },
       "plain.lfm: the Crosstab Sums has no counterpart in a Lazarus form, so the form cannot be written as one"},
      {"two pages", "plain.lfm", [](HostForm& f) { f.form.children.push_back(page(f)); },
       "plain.lfm:1: a Lazarus form has one page, and this form has 2"},
  };
  for (const Refused& c : cases) {
    const Document doc = readLfmFile(test::corpusDir() / c.file);
    HostForm f = toHost(doc);
    c.change(f);
    try {
      fromHost(doc, f);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const LfmError& e) {
      // what() starts with the full path, and the cut leaves the file name and what follows. For a
      // path /data/plain.lfm of 15 characters and a name of 9, the text is taken from position 6.
      // This relies on e.file ending in the name given in the row.
      EXPECT_EQ(std::string(e.what()).substr(e.file.size() - std::string(c.file).size()), c.message) << c.what;
    }
  }
}

// A data grid without Columns shows its data set's fields, all of one width.
TEST(LfmMapping, ADataGridWithoutColumnsTakesOneWidthForAll) {
  // The text gives no pixel density and is read at 96 ppi: 80 pixels become 1200 twips. The one
  // entry in columns stands for all the columns.
  const Document doc = readLfm("object F: TF\n  object G: TDBGrid\n    DefaultColWidth = 80\n  end\nend\n", "g.lfm");
  HostForm f = toHost(doc);
  EXPECT_EQ(object(f, "G").columns, (std::vector<long>{1200}));
  // Any number of equal widths can be written as the one default: 900 / 15 = 60.
  find(f.form, "G")->columns = std::vector<long>{900, 900};
  EXPECT_EQ(diffAfter(doc, f), (Lines{"-    DefaultColWidth = 80", "+    DefaultColWidth = 60"}));
  find(f.form, "G")->columns = std::vector<long>{900, 1200};
  try {
    fromHost(doc, f);
    FAIL() << "no error";
  } catch (const LfmError& e) {
    EXPECT_STREQ(e.what(), "g.lfm:2: the columns of G come from its data set, and only one width for them all "
                           "(DefaultColWidth) can be written, not 2 different ones");
  }
}

TEST(LfmMapping, NarrowedColumnsAreWrittenAsTheGridGivesThem) {
  const Document layout = corpus("layout.lfm");
  HostForm f = toHost(layout);
  // At 12 twips a pixel, the widths go from 90, 90, 90, 100 to 80, 80, 80, 90. The diff pairs the
  // third old line with the fourth new one, as both read 90, so it shows two lines of 90 removed
  // although three columns changed.
  find(f.form, "FiguresGrid")->columns = std::vector<long>{960, 960, 960, 1080};
  // This grid has one width for all columns, so the three equal values come out as a single
  // DefaultColWidth.
  find(f.form, "PlainGrid")->columns = std::vector<long>{960, 960, 960};
  const std::string out = writeLfm(fromHost(layout, f).doc);
  EXPECT_EQ(test::lineDiff(layout.source, out),
            (Lines{"-      90\r", "-      90\r", "+      80\r", "+      80\r", "+      80\r", "-      100\r",
                   "-    DefaultColWidth = 100\r", "+    DefaultColWidth = 80\r"}));
  const Document customers = corpus("customers.lfm");
  HostForm g = toHost(customers);
  // 64, 96 and 80 pixels. The middle column keeps its width and must not appear in the diff.
  find(g.form, "OrdersGrid")->columns = std::vector<long>{960, 1440, 1200};
  EXPECT_EQ(diffAfter(customers, g),
            (Lines{"-        Width = 80", "+        Width = 64", "-        Width = 100", "+        Width = 80"}));
  // Dropping the last column is checked by reading the output again. Each writing starts from the
  // document as read, so the one before leaves no trace in it.
  find(g.form, "OrdersGrid")->columns = std::vector<long>{960, 1440};
  const HostForm back = toHost(readLfm(writeLfm(fromHost(customers, g).doc), "c.lfm"));
  EXPECT_EQ(object(back, "OrdersGrid").columns, (std::vector<long>{960, 1440}));
}

TEST(LfmMapping, ObjectsMadeOrDeletedInTheHostAddOrRemoveBlocks) {
  const Document doc = corpus("plain.lfm");
  HostForm f = toHost(doc);
  HostObject t;
  t.cls = "Text";
  // The # cannot be part of a component's name; the block is written as Text12.
  t.name = "#Text12";
  // Position and size become 10, 200, 100 and 20 pixels. Color is the one property whose last
  // field is true, and the expected block has no line for it.
  t.props = {{"Position", "(150,3000)", false}, {"Size", "(1500,300)", false}, {"Text", "Hello", false},
             {"Color", "16777215", true}};
  page(f).children.push_back(t);
  auto& kids = page(f).children;
  // Memo1 must be on the page: if the search found nothing, erase would be given end(), which is
  // undefined. The whole block goes, its list of lines included.
  kids.erase(std::find_if(kids.begin(), kids.end(), [](const HostObject& h) { return h.name == "Memo1"; }));
  const Written w = fromHost(doc, f);
  EXPECT_EQ(test::lineDiff(doc.source, writeLfm(w.doc)),
            (Lines{"-  object Memo1: TMemo", "-    Left = 8", "-    Height = 90", "-    Top = 56", "-    Width = 150",
                   "-    Lines.Strings = (", "-      'Memo1'", "-    )", "-    TabOrder = 1", "-  end",
                   "+  object Text12: TLabel", "+    Left = 10", "+    Top = 200", "+    Width = 100",
                   "+    Height = 20", "+    Caption = 'Hello'", "+  end"}));
}

// A save writes the document without the record of its changes; it must be the document the
// recorded writing makes, through every kind of change: a font taken over and changed again
// (two changes of one property made one), a value changed and changed back, a rename, a binding
// that makes a data source, blocks added and removed, narrowed columns.
TEST(LfmMapping, TheDocumentWrittenWithoutTheRecordIsTheSame) {
  struct Case {
    const char* name;
    const char* file;
    std::function<void(HostForm&)> change;
  };
  // Each change runs once on a fresh form, and both ways of writing then get that same form.
  const std::vector<Case> cases = {
      {"fonts", "customers.lfm",
       [](HostForm& f) {
         find(f.form, "NameLabel")->set("Font.Typeface", "Arial");
         // A second change to a font the line above has already made the label's own.
         find(f.form, "NameLabel")->set("Font.Size", "14");
         find(f.form, "SaveButton")->set("Font.Size", "8");
       }},
      {"styles, colours and size to fit", "layout.lfm",
       [](HostForm& f) {
         find(f.form, "HeaderPanel")->set("Color", "255");
         find(f.form, "TitleLabel")->set("Font.Style", "2");
         find(f.form, "RevenueText")->set("Design.SizeToFit", "True");
         find(f.form, "DotShape")->set("Position", "(1130,1200)");
       }},
      {"rename and bind", "customers.lfm",
       [](HostForm& f) {
         // The name is changed in the tree itself, so from here on find() knows the object only as
         // NameField.
         find(f.form, "NameEdit")->name = "NameField";
         find(f.form, "NameField")->set("TableName", "orders.dbf");
         find(f.form, "NotesMemo")->set("TableName", "");
         find(f.form, "CityLabel")->set("TableName", "staff.dbf");
         // A table that no control is bound to, which needs blocks of its own.
         f.dataModel.push_back("items.dbf");
       }},
      {"blocks added and removed", "plain.lfm",
       [](HostForm& f) {
         HostObject t;
         t.cls = "Text";
         t.name = "#Text12";
         t.props = {{"Position", "(150,3000)", false}, {"Size", "(1500,300)", false}, {"Text", "Hello", false}};
         page(f).children.push_back(t);
         auto& kids = page(f).children;
         kids.erase(std::find_if(kids.begin(), kids.end(), [](const HostObject& h) { return h.name == "Memo1"; }));
         f.title = "Plain again";
       }},
      {"columns", "layout.lfm",
       [](HostForm& f) {
         find(f.form, "FiguresGrid")->columns = std::vector<long>{960, 960, 960, 1080};
         find(f.form, "PlainGrid")->columns = std::vector<long>{960, 960, 960};
       }},
  };
  for (const Case& c : cases) {
    const Document doc = corpus(c.file);
    HostForm f = toHost(doc);
    c.change(f);
    const Written recorded = fromHost(doc, f);
    // Guards the comparison below: if the change did nothing, the two documents would agree
    // without proving anything.
    EXPECT_FALSE(recorded.changes.empty()) << c.name;
    // The texts are compared, so a difference in layout counts as much as one in a value.
    EXPECT_EQ(writeLfm(writtenDocument(doc, f)), writeLfm(recorded.doc)) << c.name;
  }
}

// A component kept as its own class gets only the lines it has: a timer has a place on the
// form but no size, and must not be given one.
TEST(LfmMapping, AnObjectOfItsOwnClassGetsOnlyTheLinesItHas) {
  const Document doc = corpus("values.lfm");
  HostForm f = toHost(doc);
  // A pixel is 10 twips in this file, so Left becomes 300; 2000 is the Top it already has and adds
  // no line.
  find(f.form, "Tick")->set("Position", "(3000,2000)");
  // The host may set a size on the timer, but its block has no size lines and none may be added.
  // The check box below does have them, and its Width goes from 96 to 90.
  find(f.form, "Tick")->set("Size", "(400,400)");
  find(f.form, "AgreeCheck")->set("Size", "(900,240)");
  EXPECT_EQ(diffAfter(doc, f), (Lines{"-    Width = 96", "+    Width = 90", "-    Left = 336", "+    Left = 300"}));
}

TEST(LfmMapping, TitleAndWindowPlaceGoToTheFormsLines) {
  const Document doc = corpus("plain.lfm");
  HostForm f = toHost(doc);
  f.title = "People";
  // The window's width and the page's are separate values: this one goes to Width, the page's to
  // ClientWidth. Both become 4500 / 15 = 300. The page's height of 3600 twips is the 240 pixels it
  // had, so no height line changes.
  f.place->w = 4500;
  page(f).set("Size", "(4500,3600)");
  EXPECT_EQ(diffAfter(doc, f), (Lines{"-  Width = 320", "-  Caption = 'Form1'", "+  Width = 300", "+  Caption = 'People'",
                                      "-  ClientWidth = 320", "+  ClientWidth = 300"}));
}

TEST(LfmMapping, AFormMadeInTheHostIsWrittenFromNothing) {
  HostForm f;
  f.title = "Orders";
  // Left, top, width and height in twips; at 15 to the pixel they are 100, 100, 320 and 240.
  f.place = HostPlace{1500, 1500, 4800, 3600};
  f.form.cls = "Form";
  HostObject p;
  p.cls = "Page";
  HostObject field;
  field.cls = "Field";
  field.name = "OrderNo";
  // The field has a table and a column, so it is written as a TDBEdit with DataField and
  // DataSource.
  field.props = {{"Position", "(150,150)", false}, {"Size", "(1500,300)", false}, {"TableName", ":WORK:ORDERS.DB", false},
                 {"FieldName", "Order No", false}};
  HostObject ellipse;
  // Left without a name, so the writer has to make one up: Shape1. It has no size either, and its
  // block gets no Width or Height.
  ellipse.cls = "Ellipse";
  // 30 twips are 2 pixels, written as Pen.Width.
  ellipse.props = {{"Position", "(150,600)", false}, {"Line.Thickness", "30", false}};
  // The page takes copies here and the form copies the page below, so the objects have to be
  // complete by now.
  p.children = {field, ellipse};
  f.form.children.push_back(p);
  // The table is named here and by the field, yet only one pair of blocks may come of it.
  f.dataModel = {":WORK:ORDERS.DB"};
  // The new document supplies the name and class of the outermost object; the rest comes from the
  // host's form.
  const std::string out = writeLfm(fromHost(newDocument("new.lfm", "OrdersForm", "TOrdersForm"), f).doc);
  // The whole text is fixed, the order of lines and blocks included. The data blocks come after
  // the controls, so OrderNo refers to a source that stands further down.
  EXPECT_EQ(out,
            "object OrdersForm: TOrdersForm\n"
            "  Caption = 'Orders'\n"
            "  Left = 100\n"
            "  Top = 100\n"
            "  Width = 320\n"
            "  Height = 240\n"
            "  object OrderNo: TDBEdit\n"
            "    Left = 10\n"
            "    Top = 10\n"
            "    Width = 100\n"
            "    Height = 20\n"
            "    DataField = 'Order No'\n"
            "    DataSource = Dbf1Source\n"
            "  end\n"
            "  object Shape1: TShape\n"
            "    Shape = stEllipse\n"
            "    Left = 10\n"
            "    Top = 40\n"
            "    Pen.Width = 2\n"
            "  end\n"
            "  object Dbf1: TDbf\n"
            "    TableName = ':WORK:ORDERS.DB'\n"
            "  end\n"
            "  object Dbf1Source: TDataSource\n"
            "    DataSet = Dbf1\n"
            "  end\n"
            "end\n");
  // Shows that the reader resolves this forward reference and finds the table again.
  const HostForm back = toHost(readLfm(out, "new.lfm"));
  EXPECT_EQ(prop(back, "OrderNo", "TableName"), ":WORK:ORDERS.DB");
  EXPECT_EQ(back.dataModel, f.dataModel);
}

}  // namespace
}  // namespace deskside::lfm
