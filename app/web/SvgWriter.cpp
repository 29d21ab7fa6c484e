#include "app/web/SvgWriter.h"

#include <cstdio>
#include <sstream>

#include "app/web/Drawing.h"

namespace deskside::web {

namespace {

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string px(double twips) { return num(twips / kTwipsPerPixel); }

std::string paint(const DrawnObject& d) {
  std::string s = " fill=\"" + d.fill + "\" stroke=\"" + d.stroke + "\"";
  if (d.stroke != "none") s += " stroke-width=\"" + num(d.strokePx) + "\"";
  if (!d.dash.empty()) s += " stroke-dasharray=\"" + d.dash + "\"";
  return s;
}

std::string fontAttrs(const DrawnObject& d) {
  std::string family = d.fontFamily.empty() ? "Arial" : d.fontFamily;
  double size = d.fontPx > 0 ? d.fontPx : 13.33;
  std::string s = " font-family=\"" + xmlEscape(family) + (d.fixedPitch ? ", monospace" : ", sans-serif") + "\" font-size=\"" + num(size) + "\" fill=\"" +
                  (d.fontColor.empty() || d.fontColor == "none" ? "#000000" : d.fontColor) + "\"";
  if (d.bold) s += " font-weight=\"bold\"";
  if (d.italic) s += " font-style=\"italic\"";
  if (d.underline) s += " text-decoration=\"underline\"";
  return s;
}

double fontSize(const DrawnObject& d) { return d.fontPx > 0 ? d.fontPx : 13.33; }

/// Lines of text inside a box, clipped to it, aligned as the object says.
void textIn(std::ostringstream& out, const DrawnObject& d, const std::vector<std::string>& lines, double inset,
            const std::string& align) {
  const double w = d.box.w / kTwipsPerPixel, h = d.box.h / kTwipsPerPixel;
  const double lh = fontSize(d) * 1.2;
  std::string anchor = align == "center" ? "middle" : align == "right" ? "end" : "start";
  double x = align == "center" ? w / 2 : align == "right" ? w - inset : inset;
  out << "<svg x=\"" << px(d.box.x) << "\" y=\"" << px(d.box.y) << "\" width=\"" << num(w) << "\" height=\""
      << num(h) << "\" overflow=\"hidden\"><text" << fontAttrs(d) << " text-anchor=\"" << anchor << "\">";
  for (std::size_t i = 0; i < lines.size(); ++i)
    out << "<tspan x=\"" << num(x) << "\" y=\"" << num(inset + fontSize(d) + lh * double(i)) << "\">"
        << xmlEscape(lines[i]) << "</tspan>";
  out << "</text></svg>\n";
}

std::vector<std::string> splitLines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  if (out.empty()) out.push_back("");
  return out;
}

void drawObject(std::ostringstream& out, const DrawnObject& d) {
  const std::string x = px(d.box.x), y = px(d.box.y), w = px(d.box.w), h = px(d.box.h);
  if (d.cls == "Line") {
    out << "<line x1=\"" << x << "\" y1=\"" << y << "\" x2=\"" << px(d.box.x + d.box.w) << "\" y2=\""
        << px(d.box.y + d.box.h) << "\" stroke=\"" << (d.stroke == "none" ? "#000000" : d.stroke)
        << "\" stroke-width=\"" << num(d.strokePx > 0 ? d.strokePx : 1) << "\"/>\n";
    return;
  }
  if (d.cls == "Ellipse") {
    out << "<ellipse cx=\"" << px(d.box.x + d.box.w / 2.0) << "\" cy=\"" << px(d.box.y + d.box.h / 2.0) << "\" rx=\""
        << px(d.box.w / 2.0) << "\" ry=\"" << px(d.box.h / 2.0) << "\"" << paint(d) << "/>\n";
    return;
  }
  out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << w << "\" height=\"" << h << "\""
      << (d.cls == "Button" ? " rx=\"3\"" : "") << paint(d) << "/>\n";
  if (d.cls == "List") {
    const double lh = fontSize(d) * 1.25;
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
  if (d.cls == "Button") return textIn(out, d, {d.text}, (d.box.h / kTwipsPerPixel - fontSize(d)) / 2 - 1, "center");
  if (d.cls == "Bitmap" && !d.text.empty()) return textIn(out, d, {d.text}, 2, "center");
}

}  // namespace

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
  for (const DrawnObject& d : drawWindow(desk, w)) {
    if ((!d.visible && !design) || d.dropDownList) continue;
    if (!d.visible) out << "<g opacity=\"0.4\">\n";
    drawObject(out, d);
    if (!d.visible) out << "</g>\n";
  }
  out << "</svg>\n";
  return out.str();
}

}  // namespace deskside::web
