// The out-of-line lists every object carries: each copy its own, an empty one made of nothing,
// and the vector a function is handed the one the object keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/model/LazyVector.h"

namespace deskside {
namespace {

using Lines = LazyVector<std::string>;

void addLine(std::vector<std::string>& lines, const std::string& s) { lines.push_back(s); }

TEST(LazyVector, CopiesAreApartAndAnEmptyOneStaysEmpty) {
  Lines a;
  for (const std::string& s : a) ADD_FAILURE() << "an empty list walked over " << s;
  EXPECT_TRUE(a.empty());
  a.resize(0);
  EXPECT_EQ(a.size(), 0u);
  a = {"one", "two"};
  Lines b = a;
  b.push_back("three");
  b[0] = "first";
  EXPECT_EQ(a, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(b, (std::vector<std::string>{"first", "two", "three"}));
  // A copy of an empty list over a full one empties it.
  b = Lines();
  EXPECT_TRUE(b.empty());
  const Lines none;
  b = none;
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b, none);
  // Moved, the list goes with it; the one moved from is empty.
  Lines c = std::move(a);
  EXPECT_EQ(c.size(), 2u);
  EXPECT_EQ(c.back(), "two");
  EXPECT_TRUE(a.empty());
}

TEST(LazyVector, AFunctionTakingTheVectorChangesTheOneKept) {
  Lines a;
  addLine(a, "x");
  addLine(a, "y");
  EXPECT_EQ(a.size(), 2u);
  const std::vector<std::string>& seen = a;
  EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
  // The vector stays where it is when the list that holds it moves.
  Lines moved = std::move(a);
  EXPECT_EQ(&static_cast<const std::vector<std::string>&>(moved), &seen);
  LazyVector<long> widths;
  widths.resize(3, 1440);
  widths.assign(2, 7);
  EXPECT_EQ(widths, (std::vector<long>{7, 7}));
}

}  // namespace
}  // namespace deskside
