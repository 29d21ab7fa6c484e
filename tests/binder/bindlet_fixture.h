// A desktop with tables in WORK and a form in design, for Bindlet's tests.
#pragma once
#include <string>
#include <vector>

#include "binder/Bindlet.h"
#include "desktop/data/DataStore.h"
#include "tests/support/DesktopFixture.h"

namespace deskside::testing {

using Lines = std::vector<std::string>;

class BindletTest : public DesktopTest {
 protected:
  static constexpr const char* kTool = "Bindlet";

  /// :WORK:CUSTOMER.DB with four fields (key "Cust No") and :WORK:ORDERS.DB with two.
  void tables() {
    desk.data().createTable(":WORK:CUSTOMER", {{"Cust No", true}, {"Name", false}, {"City", false}, {"Phone", false}});
    desk.data().appendRecord(":WORK:CUSTOMER", {"1", "Ada", "Leeds", "555"});
    desk.data().createTable(":WORK:ORDERS", {{"Order No", true}, {"Amount", false}});
  }
  void openBindlet() { desk.openTool("BIND800", makeBindlet()); }
  /// The form Orders in design with field objects of these names, added in this order.
  void form(const Lines& fields) {
    desk.openDocument("form", "Orders");
    for (auto& f : fields) desk.addObject("Orders", "Field", f, "", {});
  }
  void click(const std::string& obj, long line) { desk.click(kTool, obj, line, false, false); }
  Lines list(const std::string& obj) { return lines(kTool, obj); }
  std::string value(const std::string& obj) { return text(kTool, obj); }
  std::string subject(const std::string& obj, const std::string& p) { return prop("Orders", obj, p); }
  /// Picks fields of the table on line `table` of the table list, by their lines in sourceField
  /// at the time of each click.
  void pick(long table, const std::vector<long>& fieldLines) {
    click("fileField", table);
    for (long l : fieldLines) click("sourceField", l);
  }
  void answer(const std::string& a) { desk.user().queue({"answer", {a}}); }
};

}  // namespace deskside::testing
