// The window's object table: ids found and walked in order, across jumps of the counter, with
// references that stay good while objects come and go.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "desktop/model/ObjectTable.h"

namespace deskside {
namespace {

struct Obj {
  std::string name;
};

std::vector<ObjId> ids(const ObjectTable<Obj>& t) {
  std::vector<ObjId> out;
  for (const auto& [id, o] : t) out.push_back(id);
  return out;
}

TEST(ObjectTable, WalksInIdOrderAcrossAJumpOfTheCounter) {
  ObjectTable<Obj> t;
  for (ObjId id = 1; id <= 3; ++id) t.emplace(id, Obj{"a" + std::to_string(id)});
  // A form file's noise names moved the counter far ahead: no slot for every id between.
  t.emplace(900000000, Obj{"far"});
  t.emplace(900000001, Obj{"next"});
  t.emplace(2000, Obj{"between"});
  EXPECT_EQ(ids(t), (std::vector<ObjId>{1, 2, 3, 2000, 900000000, 900000001}));
  EXPECT_EQ(t.at(900000001).name, "next");
  EXPECT_EQ(t.find(500), t.end());
  EXPECT_EQ(t.get(500), nullptr);
  EXPECT_EQ(t.get(0), nullptr);
  EXPECT_EQ(t.get(900000002), nullptr);
  ASSERT_NE(t.get(900000000), nullptr);
  EXPECT_EQ(t.get(900000000)->name, "far");
  EXPECT_THROW(t.at(4), std::out_of_range);
  EXPECT_FALSE(t.emplace(2, Obj{"again"}).second);
  EXPECT_EQ(t.at(2).name, "a2");
  EXPECT_EQ(t.size(), 6u);
}

TEST(ObjectTable, ErasedIdsAreGoneAndTheRestKeepTheirPlaces) {
  ObjectTable<Obj> t;
  for (ObjId id = 1; id <= 5; ++id) t.emplace(id, Obj{std::to_string(id)});
  Obj* four = &t.at(4);
  EXPECT_EQ(t.erase(1), 1u);
  EXPECT_EQ(t.erase(3), 1u);
  EXPECT_EQ(t.erase(3), 0u);
  for (ObjId id = 6; id <= 5000; ++id) t.emplace(id, Obj{});  // the slots grow
  EXPECT_EQ(four, &t.at(4));
  EXPECT_FALSE(t.contains(3));
  EXPECT_EQ(ids(t).front(), 2);
  EXPECT_EQ(t.size(), 4998u);
  t.erase(2);
  t.erase(4);
  t.erase(5);
  EXPECT_EQ(t.begin()->first, 6);
}

TEST(ObjectTable, TakingAllMovesNoObjectAndLeavesAnEmptyTable) {
  ObjectTable<Obj> t;
  for (ObjId id = 1; id <= 3000; ++id) t.emplace(id, Obj{std::to_string(id)});
  t.erase(7);
  const Obj* last = &t.at(3000);
  ObjectTable<Obj> taken = t.takeAll();
  // Handed over in place: what pointed into the table points into the one taken.
  EXPECT_EQ(&taken.at(3000), last);
  EXPECT_EQ(taken.size(), 2999u);
  EXPECT_FALSE(taken.contains(7));
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t.begin(), t.end());
  EXPECT_EQ(t.get(5), nullptr);
  // The table left behind takes objects again.
  t.emplace(5, Obj{"new"});
  EXPECT_EQ(ids(t), (std::vector<ObjId>{5}));
  EXPECT_EQ(taken.at(5).name, "5");
}

TEST(ObjectTable, AgreesWithAnOrderedMapUnderRandomChanges) {
  std::mt19937 rng(7);
  ObjectTable<Obj> t;
  std::map<ObjId, std::string> want;
  ObjId counter = 0;
  for (int step = 0; step < 20000; ++step) {
    const int r = int(rng() % 100);
    if (r < 60) {
      counter += r < 2 ? ObjId(rng() % 5000000) : 1;
      t.emplace(counter, Obj{std::to_string(counter)});
      want[counter] = std::to_string(counter);
    } else if (r < 95 && !want.empty()) {
      const ObjId id = ObjId(rng() % std::uint64_t(counter)) + 1;
      EXPECT_EQ(t.erase(id), want.erase(id));
    } else {
      const ObjId id = ObjId(rng() % std::uint64_t(counter + 1)) + 1;  // an id below the counter
      EXPECT_EQ(t.emplace(id, Obj{std::to_string(id)}).second, want.emplace(id, std::to_string(id)).second);
    }
  }
  std::vector<ObjId> keys;
  for (auto& [id, s] : want) {
    keys.push_back(id);
    ASSERT_TRUE(t.contains(id));
    EXPECT_EQ(t.at(id).name, s);
  }
  EXPECT_EQ(ids(t), keys);
  EXPECT_EQ(t.size(), want.size());
  // Ids erased, never taken, between runs and past the last: get finds what the map holds.
  for (int probe = 0; probe < 20000; ++probe) {
    const ObjId id = ObjId(rng() % std::uint64_t(counter + 2));
    const auto it = want.find(id);
    const Obj* o = t.get(id);
    ASSERT_EQ(o != nullptr, it != want.end()) << id;
    if (o) EXPECT_EQ(o->name, it->second);
  }
}

}  // namespace
}  // namespace deskside
namespace deskside { namespace {
#if defined(__SANITIZE_ADDRESS__)
// Only the sanitizer build marks an erased place off-limits: a reference kept past an erase
// must not read the next object that takes the place.
TEST(ObjectTableDeath, AReferenceKeptPastAnEraseIsCaught) {
  ObjectTable<Obj> t;
  t.emplace(1, Obj{"a"});
  Obj& gone = t.at(1);
  t.erase(1);
  EXPECT_DEATH({ volatile auto n = gone.name.size(); (void)n; }, "use-after-poison");
}
#endif

}  // namespace
}  // namespace deskside
