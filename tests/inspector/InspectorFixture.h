// A desktop with the Property Inspector at hand: open it in a layout, let ticks pass, and read
// what its window shows, by object name, as the developer sees it.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop/data/DataStore.h"
#include "inspector/Inspector.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::testing {

using Lines = std::vector<std::string>;

/// One record of a class table written for a test: class, property, access letter.
struct ClassRow {
  std::string cls, prop, letter;
};

class InspectorTest : public DesktopTest {
 protected:
  static constexpr const char* kInsp = "INSP1024";

  void openInspector(InspectorLayout layout = InspectorLayout::insp1024, const char* deliverable = kInsp) {
    desk.openTool(deliverable, makeInspector(layout));
  }
  /// One polling interval of the shipped settings.
  void tick(int n = 1) { desk.wait(500L * n); }

  Lines sheet() { return lines(kInsp, "propertiesList#LIST"); }
  std::string sheetLine(long n) {
    Lines l = sheet();
    return n >= 1 && n <= long(l.size()) ? l[std::size_t(n - 1)] : "<no line " + std::to_string(n) + ">";
  }
  long selectedLine() {
    Window& w = desk.window(kInsp);
    return desk.listOf(w, desk.object(w, "propertiesList#LIST"))->selection;
  }
  std::string header() { return text(kInsp, "currentObject#TEXT"); }
  std::string valueField() { return text(kInsp, "displayProperty#FIELD"); }
  bool inspectorVisible() { return desk.window(kInsp).visible; }
  bool pictureShown(const char* picture) { return prop(kInsp, picture, "Visible") == "True"; }
  /// The page timer's interval; nullopt while it is stopped.
  std::optional<long> timerInterval(const char* tool = kInsp) {
    Window& w = desk.window(tool);
    return desk.timerInterval(w.id, desk.object(w, "FirstPage#PAGE").id);
  }
  /// The dialogs shown since the last call, by kind and title.
  Lines dialogTitles() {
    Lines out;
    for (auto& d : desk.dialogs())
      if (!d.checked) {
        d.checked = true;
        out.push_back(d.kind + " " + d.title);
      }
    return out;
  }
  /// The line that shows a property, found by its name column; 0 when there is none.
  long lineOf(const std::string& property) {
    Lines l = sheet();
    for (std::size_t i = 0; i < l.size(); ++i)
      if (l[i].size() > property.size() + 1 && l[i].compare(1, property.size(), property) == 0 &&
          l[i][property.size() + 1] == ' ')
        return long(i + 1);
    return 0;
  }

  /// Appends a settings record; the inspector reads the table when it opens.
  void setting(const std::string& key, const std::string& value) {
    desk.data().appendRecord(":PROP:SAVEOPT", {key, value});
  }
  /// Replaces the three class tables with these rows (common, 5.0 only, 4.5 only).
  void classTables(const std::vector<ClassRow>& common, const std::vector<ClassRow>& only50 = {},
                   const std::vector<ClassRow>& only45 = {}) {
    auto write = [&](const char* table, const std::vector<FieldDef>& fields, const std::vector<ClassRow>& rows,
                     bool both) {
      desk.data().createTable(table, fields);
      std::vector<std::vector<std::string>> records;
      for (auto& r : rows) {
        std::vector<std::string> rec{r.cls, r.prop, r.letter};
        if (both) rec.push_back(r.letter);
        rec.insert(rec.end(), {"", ""});
        records.push_back(rec);
      }
      desk.data().appendRecords(table, records);
    };
    const FieldDef cls{"ClassName", true}, name{"PropertyName", true}, graph{"GRAPH", false}, amb{"Ambidextrous", false};
    write(":PROP:COMMCLAS.DB", {cls, name, {"Readonly 45", false}, {"Readonly 50", false}, graph, amb}, common, true);
    write(":PROP:EXCLUS50.DB", {cls, name, {"Readonly 50", false}, graph, amb}, only50, false);
    write(":PROP:EXCLUS45.DB", {cls, name, {"Readonly 45", false}, graph, amb}, only45, false);
  }
  /// n made-up properties of a class, all read/write.
  static std::vector<ClassRow> madeUp(const std::string& cls, int n) {
    std::vector<ClassRow> rows;
    for (int i = 1; i <= n; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "P%03d", i);
      rows.push_back({cls, name, "B"});
    }
    return rows;
  }
};

}  // namespace deskside::testing
