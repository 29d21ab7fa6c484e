/*
 * Finds whether an object's own lines set its font, turns font lines into the host's text, and
 * copies them from one block to another. ownFont decides which block is in force, and fontText
 * then reads that block alone. takeOverFont makes an object such a block, so it has to run before
 * a single font property of it is changed.
 */
#include "formats/lfm/Fonts.h"

namespace deskside::lfm {

namespace {

bool isFontLine(const std::string& name) { return name.size() > 5 && sameName(std::string_view(name).substr(0, 5), "Font."); }

const Value* valueOf(const Object& o, const char* prop, ValueKind kind) {
  const Property* p = o.find(prop);
  return p && p->value.kind == kind ? &p->value : nullptr;
}

}  // namespace

bool ownFont(const Object& o) {
  for (const Property& p : o.props)
    if (!p.removed && isFontLine(p.name)) return true;
  const Property* parent = o.find("ParentFont");
  return parent && parent->value.kind == ValueKind::identifier && sameName(parent->value.text, "False");
}

std::optional<std::string> fontText(const Object* block, Conv conv, const Scale& scale) {
  if (!block) return std::nullopt;
  switch (conv) {
    case Conv::fontName: {
      const Value* v = valueOf(*block, "Font.Name", ValueKind::string);
      if (!v || v->text.empty() || sameName(v->text, "default")) return std::nullopt;
      return v->text;
    }
    case Conv::fontSize: {
      // A size of 0 counts as not given and falls through to Font.Height; a negative one loses its
      // sign, so -9 gives "9".
      if (const Value* v = valueOf(*block, "Font.Size", ValueKind::integer); v && v->integer != 0)
        return std::to_string(v->integer < 0 ? -v->integer : v->integer);
      if (const Value* v = valueOf(*block, "Font.Height", ValueKind::integer); v && v->integer != 0)
        return std::to_string(scale.points(v->integer));
      return std::nullopt;
    }
    case Conv::fontStyle: {
      const Value* v = valueOf(*block, "Font.Style", ValueKind::set);
      if (!v) return std::nullopt;
      std::int64_t bits = 0;
      for (const std::string& e : v->elements) bits |= fontStyleBit(e);
      return std::to_string(bits);
    }
    case Conv::color: {
      const Property* p = block->find("Font.Color");
      const auto c = p ? colorOf(p->value) : std::nullopt;
      return c ? std::optional<std::string>(std::to_string(*c)) : std::nullopt;
    }
    default: return std::nullopt;
  }
}

void takeOverFont(Object& o, const Object* block, ChangeLog& log) {
  // Stopping here keeps a second font change from copying block's lines over the first.
  if (ownFont(o)) return;
  if (block)
    for (const Property& p : block->props)
      if (!p.removed && isFontLine(p.name)) {
        // The copy drops its span, which marks text in block's lines, not in o's.
        Value v = p.value;
        v.span = {};
        log.put(o, p.name, std::move(v), log.noting() ? "the font it showed from " + labelOf(*block) : std::string());
      }
  // Needed even when block is null and nothing was copied, since this line alone then makes
  // ownFont true.
  log.put(o, "ParentFont", Value::ofIdentifier("False"), "its font is its own now");
}

}  // namespace deskside::lfm
