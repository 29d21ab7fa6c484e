/*
 * Writes a window as one SVG text, painting objects in the order drawWindow returns them, so that
 * later ones cover earlier ones. windowSvg first collects the hatchings in use as shared
 * definitions, then sends each object to be shown through drawObject. That paints the box with
 * filledShape and adds grid, column lines and text according to the object's class, with textIn
 * placing and clipping the text. Boxes are held in twips and become pixels on the way out through
 * px and num.
 */
#include "app/web/SvgWriter.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "app/web/Drawing.h"

namespace deskside::web {

namespace {

/// A length with at most two decimals and no trailing zeros, as printf's "%.2f" rounds it:
/// to_chars gives the same digits without the format string being read for every number of a
/// drawing, which for a large form is most of its time.
std::string num(double v) {
  char buf[32];
  auto [end, failed] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
  if (failed != std::errc()) {
    // Too long for the buffer: cut as printf cuts it.
    std::snprintf(buf, sizeof buf, "%.2f", v);
    end = buf + std::strlen(buf);
  }
  while (end[-1] == '0') --end;
  // The point ends the loop above, so zeros before it survive: 100.00 becomes 100, 12.50 becomes
  // 12.5 and 0.00 becomes 0.
  if (end[-1] == '.') --end;
  return std::string(buf, end);
}

// At 15 twips to a pixel, 100 twips print as 6.67. The argument is a double, so the division keeps
// its fraction.
std::string px(double twips) { return num(twips / kTwipsPerPixel); }

std::string strokeAttrs(const DrawnObject& d) {
  std::string s = " stroke=\"" + d.stroke + "\"";
  if (d.stroke != "none") s += " stroke-width=\"" + num(d.strokePx) + "\"";
  if (!d.dash.empty()) s += " stroke-dasharray=\"" + d.dash + "\"";
  return s;
}

std::string paint(const DrawnObject& d) { return " fill=\"" + d.fill + "\"" + strokeAttrs(d); }

/// The object's outline as a rect or ellipse with these paint attributes.
std::string shape(const DrawnObject& d, const std::string& attrs) {
  // Halving by 2.0 keeps the half of an odd size: 75 twips give a radius of 2.5 pixels, where
  // halving in whole numbers would give 2.47.
  if (d.cls == "Ellipse")
    return "<ellipse cx=\"" + px(d.box.x + d.box.w / 2.0) + "\" cy=\"" + px(d.box.y + d.box.h / 2.0) + "\" rx=\"" +
           px(d.box.w / 2.0) + "\" ry=\"" + px(d.box.h / 2.0) + "\"" + attrs + "/>\n";
  return "<rect x=\"" + px(d.box.x) + "\" y=\"" + px(d.box.y) + "\" width=\"" + px(d.box.w) + "\" height=\"" +
         px(d.box.h) + "\"" + (d.cls == "Button" ? " rx=\"3\"" : "") + attrs + "/>\n";
}

// Built from style and colour alone, so objects hatched alike share one definition: dotted in
// #ff0000 gives pattern-dotted-ff0000. The colour must not be empty, as substr(1) would throw.
std::string patternId(const DrawnObject& d) { return "pattern-" + d.pattern + "-" + d.patternColor.substr(1); }

/// One tile of a hatching, to fill with as url(#id).
std::string patternDef(const DrawnObject& d) {
  const std::string& c = d.patternColor;
  std::string tile = d.pattern == "dotted" ? "4" : "8";
  std::string lines;
  // A stroke of width 1 centred on 0.5 fills exactly the first pixel row or column; centred on 0,
  // half of it would fall outside the tile. A crosshatch takes both lines.
  if (d.pattern == "horizontal" || d.pattern == "crosshatch") lines += "M0 0.5H8";
  if (d.pattern == "vertical" || d.pattern == "crosshatch") lines += "M0.5 0V8";
  if (d.pattern == "diagonal") lines += "M0 0L8 8M8 0L0 8";
  std::string body = d.pattern == "dotted" ? "<rect width=\"1\" height=\"1\" fill=\"" + c + "\"/>"
                                           : "<path d=\"" + lines + "\" stroke=\"" + c + "\" stroke-width=\"1\"/>";
  return "<pattern id=\"" + patternId(d) + "\" width=\"" + tile + "\" height=\"" + tile +
         "\" patternUnits=\"userSpaceOnUse\">" + body + "</pattern>\n";
}

/// A frame of two tones a side (sunken, raised, etched): the top and left sides in one colour,
/// the bottom and right in the other, an outer and an inner line.
void twoTone(std::ostringstream& out, const DrawnObject& d, const char* const (&tones)[4]) {
  const double x = d.box.x / kTwipsPerPixel, y = d.box.y / kTwipsPerPixel;
  const double w = d.box.w / kTwipsPerPixel, h = d.box.h / kTwipsPerPixel;
  for (int ring = 0; ring < 2; ++ring) {
    // The rings run along the middle of the first and second pixel inside the edge, at 0.5 and
    // 1.5, so the frame is two pixels thick and stays within the box.
    const double i = ring + 0.5;
    // Runs up the left side and along the top: a box of 100 by 20 pixels at the origin gives M0.5
    // 19.5V0.5H99.5 for the outer ring. The path after it takes the right side and the bottom.
    out << "<path d=\"M" << num(x + i) << " " << num(y + h - i) << "V" << num(y + i) << "H" << num(x + w - i)
        << "\" fill=\"none\" stroke=\"" << tones[ring * 2] << "\"/>\n";
    out << "<path d=\"M" << num(x + w - i) << " " << num(y + i) << "V" << num(y + h - i) << "H" << num(x + i)
        << "\" fill=\"none\" stroke=\"" << tones[ring * 2 + 1] << "\"/>\n";
  }
}

/// The frames past one line of stroke (DrawnObject::frame), drawn over the filled box.
void fancyFrame(std::ostringstream& out, const DrawnObject& d) {
  // Outer top-left, outer bottom-right, inner top-left, inner bottom-right.
  static const char* const inset[4] = {"#808080", "#ffffff", "#404040", "#dfdfdf"};
  static const char* const outset[4] = {"#ffffff", "#404040", "#dfdfdf", "#808080"};
  // The inner pair is the outer pair swapped, so a dark and a light line lie side by side along
  // each edge and read as a groove.
  static const char* const groove[4] = {"#808080", "#ffffff", "#ffffff", "#808080"};
  if (d.frame == "inset") return twoTone(out, d, inset);
  if (d.frame == "outset") return twoTone(out, d, outset);
  if (d.frame == "groove") return twoTone(out, d, groove);
  if (d.frame == "double") {
    // The lines cover the first and the fourth pixel from the edge, leaving two pixels between
    // them.
    for (double i : {0.5, 3.5}) {
      const double w = d.box.w / kTwipsPerPixel - 2 * i, h = d.box.h / kTwipsPerPixel - 2 * i;
      // A negative width is an error in SVG. The inner line needs more than 7 pixels each way, so
      // a box 6 pixels high gets the outer line alone.
      if (w <= 0 || h <= 0) break;
      out << "<rect x=\"" << num(d.box.x / kTwipsPerPixel + i) << "\" y=\"" << num(d.box.y / kTwipsPerPixel + i)
          << "\" width=\"" << num(w) << "\" height=\"" << num(h) << "\" fill=\"none\" stroke=\"" << d.stroke
          << "\" stroke-width=\"1\"/>\n";
    }
    return;
  }
  out << shape(d, " fill=\"none\"" + strokeAttrs(d));  // a shadow's frame is a plain one
}

/// A box or ellipse: its shadow, its fill, its hatching, its frame, in that order.
void filledShape(std::ostringstream& out, const DrawnObject& d) {
  // With nothing to go between fill and stroke, one element carries both. Otherwise they are drawn
  // apart, since hatching laid over a stroked shape would cover the inner half of its stroke.
  if (d.pattern.empty() && d.frame.empty()) {
    out << shape(d, paint(d));
    return;
  }
  if (d.frame == "shadow") {
    // Three pixels right and down, and drawn first, so that an opaque fill on top leaves only a
    // strip of it at the right and bottom.
    out << "<rect x=\"" << px(d.box.x + 3 * kTwipsPerPixel) << "\" y=\"" << px(d.box.y + 3 * kTwipsPerPixel)
        << "\" width=\"" << px(d.box.w) << "\" height=\"" << px(d.box.h) << "\" fill=\"#808080\"/>\n";
  }
  out << shape(d, " fill=\"" + d.fill + "\" stroke=\"none\"");
  // Refers to a definition by id, so windowSvg must have written a pattern under the same
  // patternId.
  if (!d.pattern.empty()) out << shape(d, " fill=\"url(#" + patternId(d) + ")\" stroke=\"none\"");
  if (!d.frame.empty()) fancyFrame(out, d);
  else if (d.stroke != "none") out << shape(d, " fill=\"none\"" + strokeAttrs(d));
}

std::string fontAttrs(const DrawnObject& d) {
  std::string family = d.fontFamily.empty() ? "Arial" : d.fontFamily;
  double size = d.fontPx > 0 ? d.fontPx : 13.33;
  // The generic family after the comma is the fallback where the named font is missing. A colour
  // of "none" becomes black, as the text would otherwise not be seen.
  std::string s = " font-family=\"" + xmlEscape(family) + (d.fixedPitch ? ", monospace" : ", sans-serif") + "\" font-size=\"" + num(size) + "\" fill=\"" +
                  (d.fontColor.empty() || d.fontColor == "none" ? "#000000" : d.fontColor) + "\"";
  if (d.bold) s += " font-weight=\"bold\"";
  if (d.italic) s += " font-style=\"italic\"";
  if (d.underline) s += " text-decoration=\"underline\"";
  return s;
}

// Has to give the size fontAttrs prints, default included, because textIn and drawObject work out
// line positions and centring from it.
double fontSize(const DrawnObject& d) { return d.fontPx > 0 ? d.fontPx : 13.33; }

/// Lines of text inside a box, clipped to it, aligned as the object says.
void textIn(std::ostringstream& out, const DrawnObject& d, const std::vector<std::string>& lines, double inset,
            const std::string& align) {
  const double w = d.box.w / kTwipsPerPixel, h = d.box.h / kTwipsPerPixel;
  const double lh = fontSize(d) * 1.2;
  std::string anchor = align == "center" ? "middle" : align == "right" ? "end" : "start";
  // The anchor says which end of the text sits at x: in a box 100 pixels wide with an inset of 2,
  // text starts at 2, is centred on 50 or ends at 98.
  double x = align == "center" ? w / 2 : align == "right" ? w - inset : inset;
  // The nested svg starts its own coordinates at the box's top left, so the tspans are placed
  // relative to the box, and it cuts off what runs past the edges.
  out << "<svg x=\"" << px(d.box.x) << "\" y=\"" << px(d.box.y) << "\" width=\"" << num(w) << "\" height=\""
      << num(h) << "\" overflow=\"hidden\"><text" << fontAttrs(d) << " text-anchor=\"" << anchor << "\">";
  // y is the baseline, hence the font size added to the first line: at size 10 and inset 2 the
  // lines sit at 12, 24 and 36.
  for (std::size_t i = 0; i < lines.size(); ++i)
    out << "<tspan x=\"" << num(x) << "\" y=\"" << num(inset + fontSize(d) + lh * double(i)) << "\">"
        << xmlEscape(lines[i]) << "</tspan>";
  out << "</text></svg>\n";
}

std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  // getline gives nothing for an empty text, which still counts as one empty line. A closing line
  // break adds no line, while an empty line in the middle is kept.
  if (out.empty()) out.push_back("");
  return out;
}

void drawObject(std::ostringstream& out, const DrawnObject& d) {
  const std::string x = px(d.box.x), y = px(d.box.y), w = px(d.box.w);
  if (d.cls == "Line") {
    // Returns before filledShape, as a line has no area: the box's corner and size serve as its
    // two ends. Without a stroke or width of its own it is drawn black and one pixel wide.
    out << "<line x1=\"" << x << "\" y1=\"" << y << "\" x2=\"" << px(d.box.x + d.box.w) << "\" y2=\""
        << px(d.box.y + d.box.h) << "\" stroke=\"" << (d.stroke == "none" ? "#000000" : d.stroke)
        << "\" stroke-width=\"" << num(d.strokePx > 0 ? d.strokePx : 1) << "\"/>\n";
    return;
  }
  filledShape(out, d);
  if (d.cls == "Ellipse") return;
  if (d.gridStep) {
    // The grid's dots, one at each step from the page's top left.
    const std::string step = px(double(d.gridStep));
    // The object's id is part of the pattern's name, so that two grids in one window each keep
    // their own step.
    out << "<pattern id=\"grid-" << d.id << "\" width=\"" << step << "\" height=\"" << step
        << "\" patternUnits=\"userSpaceOnUse\"><rect width=\"1\" height=\"1\" fill=\"#808080\"/></pattern>\n"
        << shape(d, " fill=\"url(#grid-" + std::to_string(d.id) + ")\" stroke=\"none\" class=\"grid\"");
  }
  for (long at : d.columnLines)
    out << "<line x1=\"" << px(d.box.x + at) << "\" y1=\"" << y << "\" x2=\"" << px(d.box.x + at) << "\" y2=\""
        << px(d.box.y + d.box.h) << "\" stroke=\"" << d.stroke << "\" stroke-width=\"1\"/>\n";
  if (d.cls == "List") {
    const double lh = fontSize(d) * 1.25;
    // highlight counts from 1, so 0 marks no line. The rows stop at the box's bottom because these
    // rects, unlike the text, are not clipped. They come before the text so that it lies on top.
    for (std::size_t i = 0; i < d.lines.size() && double(i) * lh < d.box.h / kTwipsPerPixel; ++i)
      if (long(i + 1) == d.highlight)
        out << "<rect x=\"" << x << "\" y=\"" << num(d.box.y / kTwipsPerPixel + lh * double(i)) << "\" width=\"" << w
            << "\" height=\"" << num(lh) << "\" fill=\"#3060c0\" fill-opacity=\"0.25\"/>\n";
    textIn(out, d, d.lines, 2, "left");
    return;
  }
  if (d.cls == "Field") {
    if (d.fieldKind == "list") return;  // its List child shows the lines
    if (d.fieldKind == "radio" || d.fieldKind == "checkBox") {
      std::vector<std::string> labels;
      for (std::size_t i = 0; i < d.options.size(); ++i) {
        // A radio field marks the option equal to its text: options A and B with text B give "( )
        // A" and "(o) B". A check box compares its text with "True" instead, whatever the option's
        // label.
        bool on = d.fieldKind == "checkBox" ? d.text == "True" : d.text == d.options[i];
        labels.push_back(std::string(d.fieldKind == "checkBox" ? (on ? "[x] " : "[ ] ") : (on ? "(o) " : "( ) ")) +
                         d.options[i]);
      }
      textIn(out, d, labels, 2, "left");
      return;
    }
    textIn(out, d, {d.text + (d.fieldKind == "dropDown" ? "  \u25be" : "")}, 2, d.align);
    return;
  }
  if (d.cls == "Text") return textIn(out, d, splitLines(d.text), 1, d.align);
  // The inset is chosen so that textIn's baseline centres the label: a button 22 pixels high with
  // a font of 12 gives 4, and a baseline at 16. In a low button it turns negative and moves the
  // text up.
  if (d.cls == "Button") return textIn(out, d, {d.text}, (d.box.h / kTwipsPerPixel - fontSize(d)) / 2 - 1, "center");
  if (d.cls == "Bitmap" && !d.text.empty()) return textIn(out, d, {d.text}, 2, "center");
}

}  // namespace

// One pass over the bytes, so the ampersands it adds are not escaped again. The unsigned cast lets
// UTF-8 bytes above 0x7f through; as signed chars they would be negative and count as control
// characters.
std::string xmlEscape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        // Control characters other than tab and line breaks are not allowed in XML.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') out += ' ';
        else out += c;
    }
  }
  return out;
}

std::string windowSvg(Desktop& desk, Window& w) {
  Box client = clientBox(desk, w);
  const bool design = !w.isTool && w.mode == "design";
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << px(client.w) << "\" height=\"" << px(client.h)
      << "\" viewBox=\"0 0 " << px(client.w) << " " << px(client.h) << "\">\n";
  out << "<title>" << xmlEscape(w.title) << "</title>\n";
  const std::vector<DrawnObject> drawn = drawWindow(desk, w);
  std::set<std::string> patterns;
  std::string defs;
  // insert reports true only for an id not seen before, so ten boxes hatched alike yield one
  // definition; an id may occur only once in a document.
  for (const DrawnObject& d : drawn)
    if (!d.pattern.empty() && patterns.insert(patternId(d)).second) defs += patternDef(d);
  if (!defs.empty()) out << "<defs>\n" << defs << "</defs>\n";
  for (const DrawnObject& d : drawn) {
    // The list of a drop-down is skipped in design too. A hidden object that gets past this line
    // is therefore in design, and is drawn faded.
    if ((!d.visible && !design) || d.dropDownList) continue;
    if (!d.visible) out << "<g opacity=\"0.4\">\n";
    drawObject(out, d);
    if (!d.visible) out << "</g>\n";
  }
  out << "</svg>\n";
  return out.str();
}

}  // namespace deskside::web
