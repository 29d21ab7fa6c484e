// Reading the format: blocks, every kind of value, and what each decodes to.
#include <gtest/gtest.h>

#include "formats/lfm/Reader.h"
#include "LfmTestSupport.h"

namespace deskside::lfm {
namespace {

// Checks what the reader makes of the corpus files: the tree of blocks first, then the decoded
// value of each kind of property. The document from values.lfm is parsed at the first call and
// kept until the process ends, so the references valueOf hands out stay good from test to test. It
// is const because the tests share it.
const Document& values() {
  static const Document doc = readLfmFile(test::corpusDir() / "values.lfm");
  return doc;
}

// The root is matched here by its exact name, and findObject is asked for any other. A function
// that returns a value can't use ASSERT_NE, so a missing property is reported and the empty static
// Value stands in for it.
const Value& valueOf(const char* object, const char* prop) {
  const Object* o = std::string(object) == values().root.name ? &values().root : values().root.findObject(object);
  EXPECT_NE(o, nullptr) << object;
  const Property* p = o->find(prop);
  EXPECT_NE(p, nullptr) << object << "." << prop;
  static const Value none;
  return p ? p->value : none;
}

TEST(LfmRead, BlocksKeepKindNameClassIndexAndLine) {
  const Document doc = readLfmFile(test::corpusDir() / "inherited.lfm");
  EXPECT_EQ(doc.root.kind, ObjectKind::inherited);
  EXPECT_EQ(doc.root.name, "OrderDialog");
  EXPECT_EQ(doc.root.cls, "TOrderDialog");
  ASSERT_EQ(doc.root.children.size(), 3u);
  EXPECT_EQ(doc.root.children[1].kind, ObjectKind::inline_);
  EXPECT_EQ(doc.root.children[1].children[0].name, "StreetEdit");
  EXPECT_EQ(doc.root.children[2].index, 2);
  // Tied to the layout of inherited.lfm: a line added or removed above this object changes the
  // number.
  EXPECT_EQ(doc.root.children[2].line, 24);
  // This is the parent, FileItem; the object without a name is its first child.
  const Object* unnamed = values().root.findObject("FileItem");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_EQ(unnamed->children[0].name, "");
  EXPECT_EQ(unnamed->children[0].cls, "TMenuItem");
}

TEST(LfmRead, NamesAreFoundWhateverTheirCase) {
  EXPECT_NE(values().root.findObject("greetinglabel"), nullptr);
  EXPECT_NE(values().root.find("caption"), nullptr);
  EXPECT_EQ(values().root.findObject("nosuch"), nullptr);
}

// Integers in decimal and hex, numbers with fractions and exponents, each decoded.
TEST(LfmRead, NumbersDecode) {
  EXPECT_EQ(valueOf("ValuesForm", "Left").integer, -8);
  EXPECT_EQ(valueOf("ValuesForm", "Top").integer, 16);
  // The lowest 32-bit integer. The suffix belongs to 2147483648, which is too big for a 32-bit int
  // before the minus is applied.
  EXPECT_EQ(valueOf("ValuesForm", "Tag").integer, -2147483648LL);
  EXPECT_EQ(valueOf("Ratio", "Scale").kind, ValueKind::number);
  EXPECT_DOUBLE_EQ(valueOf("Ratio", "Scale").number, 1.5e-3);
  EXPECT_DOUBLE_EQ(valueOf("Ratio", "Big").number, 1e10);
  EXPECT_DOUBLE_EQ(valueOf("Ratio", "Weight").number, 0.5);
}

// Quoted pieces, doubled quotes, #codes (decimal, hex, a UTF-16 pair), + across lines, UTF-8.
TEST(LfmRead, StringsDecodeToUtf8) {
  EXPECT_EQ(valueOf("ValuesForm", "Caption").text, "Prices '24 \xE2\x80\x93 totals");
  EXPECT_EQ(valueOf("ValuesForm", "Hint").text,
            "A long hint that the writer wraps over several lines, continued here with a plus, and here without a "
            "blank, then codes: \r\nnext line");
  // The last two characters are both U+1F600, four bytes in UTF-8. A UTF-16 pair must be joined
  // before it is encoded, as each half alone would give three bytes that are no valid UTF-8.
  EXPECT_EQ(valueOf("GreetingLabel", "Caption").text,
            "Grüße – ½ · こんにちは · \xF0\x9F\x98\x80 · \xF0\x9F\x98\x80");
}

TEST(LfmRead, IdentifiersSetsListsCollectionsAndBinary) {
  EXPECT_EQ(valueOf("ValuesForm", "OnClose").kind, ValueKind::identifier);
  EXPECT_EQ(valueOf("ValuesForm", "OnClose").text, "FormClose");
  EXPECT_EQ(valueOf("GreetingLabel", "Anchors").elements, (std::vector<std::string>{"akTop", "akLeft", "akRight"}));
  EXPECT_EQ(valueOf("Ratio", "Flags").elements, (std::vector<std::string>{"0", "3", "7"}));
  EXPECT_TRUE(valueOf("Ratio", "Empty").elements.empty());
  const Value& strings = valueOf("Options", "Items.Strings");
  ASSERT_EQ(strings.items.size(), 3u);
  EXPECT_EQ(strings.items[1].text, "Second\ttab");
  const Value& nested = valueOf("Options", "Checked");
  ASSERT_EQ(nested.items.size(), 4u);
  EXPECT_EQ(nested.items[2].items[2].kind, ValueKind::set);
  EXPECT_TRUE(nested.items[3].items.empty());
  // The length is given because the data holds zero bytes; without it the expected string would
  // end after \x03.
  EXPECT_EQ(valueOf("Options", "Data").text, std::string("\x03\x00\x00\x00\x02\x02\x02", 7));
  const Value& sections = valueOf("Empties", "Sections");
  ASSERT_EQ(sections.entries.size(), 2u);
  EXPECT_TRUE(sections.entries[0].props.empty());
  EXPECT_EQ(sections.entries[1].find("Text")->value.text, "two");
  EXPECT_TRUE(valueOf("Empties", "Panels").entries.empty());
}

TEST(LfmRead, TheLineEndIsTheOneTheFileUses) {
  // Holds only while layout.lfm keeps its CR LF ends, so a checkout that converts line ends breaks
  // it.
  EXPECT_EQ(readLfmFile(test::corpusDir() / "layout.lfm").lineEnd, "\r\n");
  EXPECT_EQ(values().lineEnd, "\n");
}

}  // namespace
}  // namespace deskside::lfm
