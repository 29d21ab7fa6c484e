// Form.(name) through the desktop's name index: the same answers as a walk over the objects,
// before and after objects are added, renamed and deleted, also when a name is changed behind
// the index's back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "frame/HostError.h"
#include "tests/support/DesktopFixture.h"

namespace deskside {
namespace {

using testing::DesktopTest;

class ObjectNamesTest : public DesktopTest {
 protected:
  ObjectNamesTest() { desk.openDocument("form", "F"); }
  ObjId add(const std::string& cls, const std::string& name, const std::string& in = "") {
    return desk.addObject("F", cls, name, in, {});
  }
  /// The full name of the object a name reaches, or "none".
  std::string reach(const std::string& name) {
    Window& w = desk.window("F");
    try {
      return desk.fullName(w, w.objects.at(desk.objectByName(w.id, name)));
    } catch (const HostError&) {
      desk.errorClear();
      return "none";
    }
  }
};

TEST_F(ObjectNamesTest, FullAndOwnNamesReachTheirObjects) {
  add("Box", "box");
  add("Field", "field", "box");
  add("TableFrame", "tf");
  const struct {
    const char* name;
    const char* reached;
  } cases[] = {
      {"#Page2", "#Page2"},
      {"#Page2.box", "#Page2.box"},
      {"#Page2.box.field", "#Page2.box.field"},
      {"field", "#Page2.box.field"},
      {"#Page2.tf.#Record6", "#Page2.tf.#Record6"},
      {"#Record6", "#Page2.tf.#Record6"},
      {"#Page2.field", "none"},
      {"box.field", "none"},
      {"#Page2.box.", "none"},
      {".box", "none"},
      {"#Form1", "none"},
      {"", "none"},
      {"nothing", "none"},
  };
  for (auto& c : cases) EXPECT_EQ(reach(c.name), c.reached) << c.name;
}

// Siblings of one name: a full name means the first of them. Objects of one own name in
// different containers: the own name means the first in the window's order, even when it was
// added last.
TEST_F(ObjectNamesTest, ARepeatedNameMeansTheFirstInTheWindowsOrder) {
  add("Box", "a");
  add("Box", "b");
  add("Field", "x", "b");
  EXPECT_EQ(reach("x"), "#Page2.b.x");
  add("Field", "x", "a");
  EXPECT_EQ(reach("x"), "#Page2.a.x");
  add("Field", "x", "a");
  EXPECT_EQ(reach("#Page2.a.x"), "#Page2.a.x");
  Window& w = desk.window("F");
  EXPECT_EQ(desk.objectByName(w.id, "#Page2.a.x"), 6) << "the first of the two siblings";
  // The page comes before everything on it: its name means the page, whoever else carries it.
  add("Field", "#Page2", "b");
  EXPECT_EQ(reach("#Page2"), "#Page2");
  EXPECT_EQ(reach("#Page2.b.#Page2"), "#Page2.b.#Page2");
}

TEST_F(ObjectNamesTest, RenamedAndDeletedObjectsAreReachedByWhatTheyAreNow) {
  add("Box", "box");
  add("Field", "field", "box");
  EXPECT_EQ(reach("#Page2.box.field"), "#Page2.box.field");
  desk.setProp("F", "box", "Name", "frame");
  EXPECT_EQ(reach("#Page2.box.field"), "none");
  EXPECT_EQ(reach("#Page2.frame.field"), "#Page2.frame.field");
  EXPECT_EQ(reach("box"), "none");
  desk.deleteObject("F", "frame");
  EXPECT_EQ(reach("field"), "none");
  EXPECT_EQ(reach("frame"), "none");
  add("Box", "frame");
  EXPECT_EQ(reach("frame"), "#Page2.frame");
}

// One name after another, each sharing steps with the one before (as a tool's passes go):
// every answer is the one that name gives on its own.
TEST_F(ObjectNamesTest, NamesSharingStepsWithTheOneBeforeReachTheirOwnObjects) {
  add("Box", "box");
  add("Field", "field", "box");
  add("Text", "text", "box");
  add("Box", "boxy");
  add("Field", "field", "boxy");
  const std::pair<const char*, const char*> walk[] = {
      {"#Page2.box.field", "#Page2.box.field"},   {"#Page2.box.text", "#Page2.box.text"},
      {"#Page2.box", "#Page2.box"},               {"#Page2.box.fieldX", "none"},
      {"#Page2.boxy.field", "#Page2.boxy.field"}, {"#Page2.box.field", "#Page2.box.field"},
      {"#Page2.box.field.more", "none"},          {"#Page2.box.", "none"},
      {"#Page2.box.text", "#Page2.box.text"},     {"#Page3.box.text", "none"},
  };
  for (const auto& [name, reached] : walk) EXPECT_EQ(reach(name), reached) << name;
}

// A pass goes through the names in the window's order, or against it, while objects are
// renamed (one to the name of a sibling the pass comes to next), deleted and added between its
// steps: each name reaches the object that the first child of each step's name, looked for
// object by object, reaches now.
TEST_F(ObjectNamesTest, APassReachesWhatEachNameMeansNowWhileObjectsChange) {
  for (const char* box : {"b1", "b2", "b3"}) {
    add("Box", box);
    for (const char* f : {"f1", "f2", "f3", "f4"}) add("Field", f, box);
  }
  add("Box", "inner", "b2");
  add("Field", "deep", "inner");
  Window& w = desk.window("F");
  auto firstChildren = [&](const std::string& name) {
    ObjId cur = w.formObj;
    for (std::size_t b = 0; b <= name.size();) {
      const std::size_t e = std::min(name.find('.', b), name.size());
      ObjId next = 0;
      for (ObjId c : w.objects.at(cur).children)
        if (w.objects.at(c).name == name.substr(b, e - b)) {
          next = c;
          break;
        }
      if (!next) return ObjId{0};
      cur = next;
      b = e + 1;
    }
    return cur;
  };
  auto reached = [&](const std::string& name) {
    try {
      return desk.objectByName(w.id, name);
    } catch (const HostError&) {
      desk.errorClear();
      return ObjId{0};
    }
  };
  using Changes = std::map<std::string, std::function<void()>>;  // after the name, the change
  auto pass = [&](bool forward, const Changes& changes) {
    std::vector<std::string> names = desk.objectNames(w.id);
    std::vector<std::string> fullNames;
    for (ObjId o : desk.objectOrder(w)) fullNames.push_back(desk.fullName(w, w.objects.at(o)));
    EXPECT_EQ(names, fullNames);
    if (!forward) std::reverse(names.begin(), names.end());
    for (const std::string& name : names) {
      EXPECT_EQ(reached(name), firstChildren(name)) << name << (forward ? " forward" : " backward");
      if (auto c = changes.find(name); c != changes.end()) c->second();
    }
  };
  pass(true, {
                 {"#Page2.b1.f2", [&] { desk.setProp("F", "#Page2.b1.f1", "Name", "f3"); }},
                 {"#Page2.b2.f1", [&] { desk.deleteObject("F", "#Page2.b2.f2"); }},
                 {"#Page2.b2.f3", [&] { add("Field", "f4", "b2"); }},
                 {"#Page2.b3", [&] { add("Field", "f1", "b3"); }},
             });
  pass(false, {
                  {"#Page2.b3.f3", [&] { desk.setProp("F", "#Page2.b3.f1", "Name", "f2"); }},
                  {"#Page2.b3", [&] { desk.deleteObject("F", "#Page2.b2.f3"); }},
                  {"#Page2.b1.f4", [&] { desk.setProp("F", "#Page2.b1.f3", "Name", "f9"); }},
              });
  EXPECT_EQ(reached("#Page2.b1.f3"), firstChildren("#Page2.b1.f3"));
  EXPECT_EQ(w.objects.at(reached("#Page2.b1.f3")).name, "f3");
}

TEST_F(ObjectNamesTest, ANameChangedBehindTheIndexsBackIsStillReachedRightly) {
  ObjId box = add("Box", "box");
  add("Field", "field", "box");
  EXPECT_EQ(reach("#Page2.box.field"), "#Page2.box.field");
  desk.window("F").objects.at(box).name = "frame";
  EXPECT_EQ(reach("#Page2.box.field"), "none");
  EXPECT_EQ(reach("box"), "none");
  EXPECT_EQ(reach("#Page2.frame.field"), "#Page2.frame.field");
  EXPECT_EQ(reach("frame"), "#Page2.frame");
  // The page too, though nothing asked for an own name in the table since.
  Window& w = desk.window("F");
  w.objects.at(w.objects.at(w.formObj).children.front()).name = "sheet";
  EXPECT_EQ(reach("#Page2"), "none");
  EXPECT_EQ(reach("sheet"), "sheet");
  EXPECT_EQ(reach("sheet.frame.field"), "sheet.frame.field");
  EXPECT_EQ(reach("field"), "sheet.frame.field");
}

}  // namespace
}  // namespace deskside
