// Tables and cursors: key order, ranges, locate, fields, and the writes the desktop makes.
#include "tests/desktop/data_fixture.h"

namespace deskside::testing_data {
namespace {

// Gives each test a fresh :WORK:CLASSES of seven records and a cursor c open on it. A trailing *
// in a field list marks a key field, so ClassName and PropertyName form the key and Readonly 50 is
// plain data.
class DataTables : public DataStoreTest {
 protected:
  void SetUp() override {
    // This override replaces the base's SetUp, so the base has to be called by hand before its
    // store is used.
    DataStoreTest::SetUp();
    // Added out of order on purpose; a small letter sorts after every capital.
    makeTable(":WORK:CLASSES", {"ClassName*", "PropertyName*", "Readonly 50"},
              {{"TableFrame", "Name", "B"},
               {"TableFrame", "NRows", "B"},
               {"Form", "Title", "B"},
               {"TableFrame", "NCols", "B"},
               {"form", "lower", "W"},
               {"TableFrame", "NRecords", "W"},
               {"Field", "Color", "B"}});
    c = store.openCursor(":WORK:CLASSES", 0);
  }
  CursorId c = 0;
};

TEST_F(DataTables, RecordsComeInCharacterCodeOrderOfTheKey) {
  // "Field" precedes "Form" because i (105) is below o (111); "form" comes last because f (102) is
  // above T (84).
  EXPECT_EQ(column(c, "ClassName"),
            (std::vector<std::string>{"Field", "Form", "TableFrame", "TableFrame", "TableFrame", "TableFrame", "form"}));
  store.setRange(c, "TableFrame", "TableFrame");
  // Within one class the second key field decides: C (67) and R (82) sort before a (97), so Name
  // follows NRows.
  EXPECT_EQ(column(c, "PropertyName"), (std::vector<std::string>{"NCols", "NRecords", "NRows", "Name"}));
}

TEST_F(DataTables, TableWithoutKeyKeepsTheOrderRecordsWereAdded) {
  // Sorted, these would read Absent, False, Maybe, True, so the order expected below can only come
  // from the order of adding.
  makeTable(":WORK:PICK", {"PropertyValue"}, {{"True"}, {"False"}, {"Maybe"}, {"Absent"}});
  CursorId p = store.openCursor(":WORK:PICK", 0);
  EXPECT_EQ(column(p, "PropertyValue"), (std::vector<std::string>{"True", "False", "Maybe", "Absent"}));
}

TEST_F(DataTables, RangeHoldsRecordsWhoseFirstKeyFieldLiesBetweenTheBounds) {
  struct Case {
    std::string low, high;
    std::vector<std::string> classes;
  };
  // Both bounds are inclusive and are compared by character code. "F".."G" takes Field and Form,
  // since both are above "F" and below "G", while "TableFrame".."form" runs across from capitals
  // to small letters.
  const Case cases[] = {
      {"Form", "Form", {"Form"}},
      {"F", "G", {"Field", "Form"}},       // bounds that are no key value themselves
      {"Button", "Button", {}},            // a class the table lacks
      {"Z", "A", {}},                      // low above high
      {"TableFrame", "form", {"TableFrame", "TableFrame", "TableFrame", "TableFrame", "form"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.low + ".." + k.high);
    store.setRange(c, k.low, k.high);
    // The count is that of the range, not of the table's seven records.
    EXPECT_EQ(store.records(c), static_cast<long>(k.classes.size()));
    // On an empty range home reports false instead of raising an error.
    EXPECT_EQ(store.home(c), !k.classes.empty());
    EXPECT_EQ(column(c, "ClassName"), k.classes);
  }
}

TEST_F(DataTables, NextStopsAtTheEndOfTheRangeOnItsLastRecord) {
  store.setRange(c, "Form", "Form");
  ASSERT_TRUE(store.home(c));
  EXPECT_FALSE(store.next(c));
  // The failed next left the cursor on a record, so fields can still be read after a walk has
  // ended.
  EXPECT_EQ(text(c, "PropertyName"), "Title");
}

TEST_F(DataTables, LocateSearchesOnlyTheRangeAndStaysPutWhenNothingMatches) {
  store.setRange(c, "TableFrame", "TableFrame");
  ASSERT_TRUE(store.locate(c, "PropertyName", "NRows"));
  EXPECT_EQ(text(c, "PropertyName"), "NRows");
  EXPECT_FALSE(store.locate(c, "PropertyName", "Title"));  // a Form property, outside the range
  EXPECT_FALSE(store.locate(c, "PropertyName", "nrows"));  // values match exactly
  EXPECT_EQ(text(c, "PropertyName"), "NRows");
  // NRecords lies before NRows, the current record, so locate does not merely search onwards from
  // where the cursor stands. The searched field need not belong to the key either.
  ASSERT_TRUE(store.locate(c, "Readonly 50", "W"));
  EXPECT_EQ(text(c, "PropertyName"), "NRecords");
}

TEST_F(DataTables, FieldsGoByPositionOrExactName) {
  EXPECT_EQ(store.fieldNames(c), (std::vector<std::string>{"ClassName", "PropertyName", "Readonly 50"}));
  ASSERT_TRUE(store.home(c));
  // Positions count from 1, so 2 is PropertyName of the first record, Field/Color/B.
  EXPECT_EQ(store.field(c, 2), Value{std::string("Color")});
  EXPECT_EQ(store.field(c, "Readonly 50"), Value{std::string("B")});

  // Positions 0 and 4 lie just outside 1..3; the two names fail on case and on being a mere
  // prefix. Each call is wrapped so that raised can run it and catch its error.
  const std::function<void()> unknown[] = {
      [&] { store.field(c, 0); },
      [&] { store.field(c, 4); },
      [&] { store.field(c, "readonly 50"); },
      [&] { store.field(c, "Readonly"); },
      [&] { store.locate(c, "Nope", "x"); },
  };
  for (const auto& op : unknown) EXPECT_EQ(raised(op).code, err::peNoField);

  // An empty range leaves no current record: field 1 exists, yet reading it fails, with a code
  // that tells this apart from an unknown field.
  store.setRange(c, "Button", "Button");
  HostError e = raised([&] { store.field(c, 1); });
  EXPECT_EQ(e.code, err::peNoRecord);
  EXPECT_NE(e.text().find(":WORK:CLASSES"), std::string::npos) << e.text();
}

// A scan reads the same few fields by name at every record, and those are answered without
// looking the name up again; names of every length, alike but for one late character, each
// still give their own field, however often the scan turns from one to the other.
TEST_F(DataTables, FieldsReadByNameAtEveryRecordGiveTheirOwnCell) {
  // The two names of 40 characters differ in the last one alone, and the name of 33 is a prefix of
  // longA, so comparing just a length or a beginning would mix them up.
  const std::string longA(40, 'a'), longB = std::string(39, 'a') + "b";
  const std::vector<std::string> names{"Id", "Name", "PropertyName", "Readonly 50 or not", longA, longB,
                                       std::string(33, 'a')};
  std::vector<std::string> header{"Id*"};
  header.insert(header.end(), names.begin() + 1, names.end());
  std::vector<std::vector<std::string>> records;
  for (int r = 0; r < 3; ++r) {
    std::vector<std::string> rec;
    // Each cell spells its own record and field: "1.5" is record 1, field longB. A value from the
    // wrong place therefore shows where it came from.
    for (std::size_t f = 0; f < names.size(); ++f) rec.push_back(std::to_string(r) + "." + std::to_string(f));
    records.push_back(rec);
  }
  makeTable(":WORK:WIDE", header, records);
  const CursorId w = store.openCursor(":WORK:WIDE", 0);
  int r = 0;
  // The Id values "0.0", "1.0" and "2.0" sort in the order they were added, which keeps r in step
  // with the cursor.
  for (bool more = store.home(w); more; more = store.next(w), ++r)
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t f = 0; f < names.size(); ++f) {
        // One pass forward, one turning between the first field and each of the others.
        const std::size_t asked = pass == 0 ? f : (f % 2 ? 0 : f);
        EXPECT_EQ(store.text(w, names[asked]), std::to_string(r) + "." + std::to_string(asked))
            << "record " << r << ", field " << names[asked];
      }
  // Without this, a walk that ended early would pass, having checked too little.
  EXPECT_EQ(r, 3);
  // An unknown name as long as longA and longB must still be refused after those have been looked
  // up many times.
  EXPECT_EQ(raised([&] { store.text(w, std::string(40, 'c')); }).code, err::peNoField);
}

TEST_F(DataTables, ClosedOrUnknownCursorHoldsNoTable) {
  store.closeCursor(c);
  EXPECT_EQ(raised([&] { store.home(c); }).code, err::peNoTable);
  EXPECT_EQ(raised([&] { store.fieldNames(12345); }).code, err::peNoTable);
}

TEST_F(DataTables, CursorSeesLaterRecordsUnlessBatchHoldsIt) {
  store.setRange(c, "Form", "Form");
  store.appendRecord(":WORK:CLASSES", {"Form", "Caption", "B"});
  EXPECT_EQ(column(c, "PropertyName"), (std::vector<std::string>{"Caption", "Title"}));

  // While the batch is on, the cursor keeps showing the records it had; Border turns up once it is
  // switched off.
  store.batch(c, true);
  store.appendRecord(":WORK:CLASSES", {"Form", "Border", "B"});
  EXPECT_EQ(column(c, "PropertyName"), (std::vector<std::string>{"Caption", "Title"}));
  store.batch(c, false);
  EXPECT_EQ(column(c, "PropertyName"), (std::vector<std::string>{"Border", "Caption", "Title"}));
}

// Within an event a table is looked at once; what another program wrote between two events
// is there at the first walk of the next.
TEST_F(DataTables, EventSeesWhatAnotherProgramWroteBeforeItBegan) {
  // A second store on the same directory plays the other program: its writes do not go through the
  // store under test.
  DataStore other;
  other.setAlias("WORK", work);
  store.setRange(c, "Form", "Form");
  std::vector<std::string> expected{"Title"};
  for (const char* added : {"Caption", "Border"}) {
    store.withinEvent(true);
    EXPECT_EQ(column(c, "PropertyName"), expected);
    store.withinEvent(false);
    other.appendRecord(":WORK:CLASSES", {"Form", added, "B"});
    // Caption sorts before Title and Border before Caption, so each added name belongs at the
    // front.
    expected.insert(expected.begin(), added);
    store.withinEvent(true);
    store.setRange(c, "Form", "Form");
    EXPECT_EQ(column(c, "PropertyName"), expected) << added;
    store.withinEvent(false);
  }
}

TEST_F(DataTables, OpenCursorKeepsItsRecordsWhenTheFileGoes) {
  store.removeTable(":WORK:CLASSES");
  EXPECT_EQ(store.records(c), 7);
  EXPECT_EQ(column(c, "ClassName").size(), 7u);
  // Removal does stop new cursors; just the one already open keeps its seven records.
  EXPECT_EQ(raised([&] { store.openCursor(":WORK:CLASSES", 0); }).code, err::peTableOpen);
}

TEST_F(DataTables, SetRangeNeedsAKey) {
  makeTable(":WORK:PICK", {"PropertyValue"}, {{"True"}});
  CursorId p = store.openCursor(":WORK:PICK", 0);
  EXPECT_EQ(raised([&] { store.setRange(p, "a", "z"); }).code, err::peInvalidParameter);
}

TEST_F(DataTables, ReplaceRecordsLeavesOneRecordForTheKey) {
  makeTable(":WORK:SAVEOPT", {"Key", "Value"},
            {{"PollingFrequency", "500"}, {"ArrivedList", "Field"}, {"PollingFrequency", "750"}});
  // The values leave out the key, which is passed separately. Both PollingFrequency records go and
  // one new record is added at the end, hence its place after ArrivedList; a key not yet present
  // is simply added.
  store.replaceRecords(":WORK:SAVEOPT", "PollingFrequency", {"250"});
  store.replaceRecords(":WORK:SAVEOPT", "NewKey", {"x"});
  CursorId s = store.openCursor(":WORK:SAVEOPT", 0);
  EXPECT_EQ(column(s, "Key"), (std::vector<std::string>{"ArrivedList", "PollingFrequency", "NewKey"}));
  EXPECT_EQ(column(s, "Value"), (std::vector<std::string>{"Field", "250", "x"}));
  EXPECT_EQ(store.recordCount(":WORK:SAVEOPT"), 3);
}

TEST_F(DataTables, RecordOfTheWrongLengthIsRefusedNamingTheTable) {
  makeTable(":WORK:SAVEOPT", {"Key", "Value"});
  // The last case gives a key and no values, which makes one cell for a table of two fields.
  const std::function<void()> wrong[] = {
      [&] { store.appendRecord(":WORK:SAVEOPT", {"only one"}); },
      [&] { store.appendRecord(":WORK:SAVEOPT", {"a", "b", "c"}); },
      [&] { store.replaceRecords(":WORK:SAVEOPT", "Key", {}); },
  };
  for (const auto& op : wrong) {
    HostError e = raised(op);
    EXPECT_EQ(e.code, err::peInvalidParameter);
    EXPECT_NE(e.text().find(":WORK:SAVEOPT"), std::string::npos) << e.text();
  }
  // A refused record must leave nothing behind in the table.
  EXPECT_EQ(store.recordCount(":WORK:SAVEOPT"), 0);
}

TEST_F(DataTables, CreateTableReplacesTheFileAndChecksItsFields) {
  makeTable(":WORK:CLASSES", {"Only*"}, {{"x"}});
  EXPECT_EQ(store.recordCount(":WORK:CLASSES"), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1);  // no temporary left

  // No fields, an empty name, and two names differing only in case are refused, although reading a
  // field demands its exact case.
  const std::vector<std::vector<FieldDef>> bad = {
      {},
      {{"", false}},
      {{"Name", true}, {"NAME", false}},
  };
  for (const auto& fields : bad) EXPECT_EQ(raised([&] { store.createTable(":WORK:BAD", fields); }).code, err::peInvalidParameter);
  // The refusal has to come before a file is left on disk.
  EXPECT_FALSE(store.isFile(":WORK:BAD.DB"));

  store.setAlias("GONE", root / "no such directory");
  EXPECT_EQ(raised([&] { makeTable(":GONE:X", {"A"}); }).code, err::peWrite);
}

TEST_F(DataTables, NamesAndValuesAreStoredAsGiven) {
  const std::string odd = "x'); DROP TABLE records; --\"";
  // The empty key sorts first, so both columns read back in the reverse of the order given here.
  makeTable(":WORK:ODD", {odd + "*", "Readonly \"45\""}, {{odd, "\t\n"}, {"", "é"}});
  CursorId o = store.openCursor(":WORK:ODD", 0);
  EXPECT_EQ(store.fieldNames(o), (std::vector<std::string>{odd, "Readonly \"45\""}));
  EXPECT_EQ(column(o, odd), (std::vector<std::string>{"", odd}));
  EXPECT_EQ(column(o, "Readonly \"45\""), (std::vector<std::string>{"é", "\t\n"}));
}

}  // namespace
}  // namespace deskside::testing_data
