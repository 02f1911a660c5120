/*
 * Turns a list of shapes into the text of one SVG document. ShapesToSvg feeds the shapes in order
 * to a Writer, which collects two strings: definitions (outlines, gradients, clip paths) and the
 * body that draws with them by id. Document then wraps both in the header and a group that flips
 * y, so it has to come after the last Add. The helpers before the Writer only format numbers,
 * colours, points and outlines, and keep no state.
 */
#include "engine/render/svg.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {

namespace {

// to_chars ignores the locale, so the decimal mark stays a point, and it gives the shortest text
// that reads back as the same float. Magnitudes under 1e-6 become a plain 0, which also avoids
// "-0".
std::string Num(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(v) < 1e-6f ? 0.0f : v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

std::string Hex(Color c) {
  // Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, written as 80. Alpha has
  // no place in this form; ColourAttrs adds it.
  auto q = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", q(c.r), q(c.g), q(c.b));
  return buf;
}

std::string Attr(const char* name, const std::string& value) { return std::string(" ") + name + "=\"" + value + "\""; }

// A colour and, when see-through, its opacity ("fill" and "fill-opacity").
std::string ColourAttrs(const char* colour, const char* opacity, Color c) {
  std::string out = Attr(colour, Hex(c));
  if (c.a < 1) out += Attr(opacity, Num(c.a));
  return out;
}

std::string Points(std::span<const Vector2> pts) {
  std::string out;
  for (Vector2 p : pts) {
    if (!out.empty()) out += ' ';
    out += Num(p.x);
    out += ',';
    out += Num(p.y);
  }
  return out;
}

// A negative width or height reaches back from the corner: x 3 with width -2 becomes x 1 with
// width 2. SVG has no negative sizes.
Rect Normalised(Rect r) {
  return {std::min(r.x, r.x + r.width), std::min(r.y, r.y + r.height), std::fabs(r.width), std::fabs(r.height)};
}

// The outline of a filled kind of shape as one SVG element (no paint).
std::string Geometry(const Shape& s) {
  // The tag is left open, without its "/>", so that Add can still append the id.
  Rect r = Normalised(s.rect);
  auto rect = [&](float radius) {
    std::string e = "<rect" + Attr("x", Num(r.x)) + Attr("y", Num(r.y)) + Attr("width", Num(r.width)) +
                    Attr("height", Num(r.height));
    if (radius > 0) e += Attr("rx", Num(radius)) + Attr("ry", Num(radius));
    return e;
  };
  switch (s.kind) {
    case Shape::Kind::Rect: return rect(0);
    // A corner can't be rounder than half the shorter side: a 4 by 1 box with radius 2 gets 0.5,
    // just like a capsule of that size.
    case Shape::Kind::RoundedRect: return rect(std::min(s.radius, std::min(r.width, r.height) / 2));
    case Shape::Kind::Capsule: return rect(std::min(r.width, r.height) / 2);
    case Shape::Kind::Ellipse: {
      Vector2 c = r.center();
      return "<ellipse" + Attr("cx", Num(c.x)) + Attr("cy", Num(c.y)) + Attr("rx", Num(r.width / 2)) +
             Attr("ry", Num(r.height / 2));
    }
    case Shape::Kind::Polygon: return "<polygon" + Attr("points", Points(s.points));
    case Shape::Kind::Line:
    case Shape::Kind::Image: break;
  }
  return {};
}

class Writer {
 public:
  void Add(const Shape& s) {
    if (s.kind == Shape::Kind::Image) return;
    if (s.kind == Shape::Kind::Line) return AddLine(s);
    std::string geometry = Geometry(s);
    if (geometry.empty()) return;
    // The outline is defined once under this id and reused by the fill, the stroke and the clip
    // path. The fill enters the body first, so the stroke lies on top of it.
    std::string id = NextId('s');
    defs_ += "    " + geometry + Attr("id", id) + "/>\n";
    if (s.filled) body_ += "    <use" + Attr("xlink:href", "#" + id) + FillAttrs(s.fill) + "/>\n";
    if (s.outlineWidth > 0 && s.outline.a > 0) {
      // Strokes straddle the edge: twice the width, clipped to the shape, is
      // the band just inside it that the painter draws.
      defs_ += "    <clipPath" + Attr("id", "c" + id) + "><use" + Attr("xlink:href", "#" + id) + "/></clipPath>\n";
      body_ += "    <use" + Attr("xlink:href", "#" + id) + Attr("fill", "none") + ColourAttrs("stroke", "stroke-opacity", s.outline) +
               Attr("stroke-width", Num(2 * s.outlineWidth)) + Attr("clip-path", "url(#c" + id + ")") + "/>\n";
    }
  }

  std::string Document(Vector2 size, int pixels) const {
    // Keeps the box's proportions: a size of 2 by 1 at 256 pixels gives a height of 128. A box
    // without width gets a square picture instead of a division by zero.
    float height = size.x > 0 ? static_cast<float>(pixels) * size.y / size.x : static_cast<float>(pixels);
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\"" +
                      Attr("width", std::to_string(pixels)) + Attr("height", Num(std::round(height))) +
                      Attr("viewBox", "0 0 " + Num(size.x) + " " + Num(size.y)) + ">\n";
    if (!defs_.empty()) out += "  <defs>\n" + defs_ + "  </defs>\n";
    // Shapes are y up; SVG is y down.
    out += "  <g" + Attr("transform", "matrix(1 0 0 -1 0 " + Num(size.y) + ")") + ">\n" + body_ + "  </g>\n</svg>\n";
    return out;
  }

 private:
  void AddLine(const Shape& s) {
    if (s.points.size() < 2 || s.lineWidth <= 0) return;
    // The stroke is not clipped, so it stays centred on the path. Its colour is the paint's first
    // one, even for a gradient.
    body_ += std::string("    <") + (s.closed ? "polygon" : "polyline") + Attr("points", Points(s.points)) +
             Attr("fill", "none") + ColourAttrs("stroke", "stroke-opacity", s.fill.color) + Attr("stroke-width", Num(s.lineWidth)) +
             Attr("stroke-linecap", s.roundCaps ? "round" : "butt") +
             Attr("stroke-linejoin", s.roundCaps ? "round" : "miter") + "/>\n";
  }

  // Gradients are in the shapes' own units (userSpaceOnUse) and stop at
  // their ends' colours beyond them, like Paint::At.
  std::string FillAttrs(const Paint& p) {
    if (p.kind == Paint::Kind::Solid) return ColourAttrs("fill", "fill-opacity", p.color);
    // The gradient itself is added to defs_ here; the caller gets only the attribute that refers
    // to it.
    std::string id = NextId('g');
    std::string stops = "<stop offset=\"0\"" + ColourAttrs("stop-color", "stop-opacity", p.color) + "/><stop offset=\"1\"" +
                        ColourAttrs("stop-color", "stop-opacity", p.color2) + "/>";
    if (p.kind == Paint::Kind::Linear)
      defs_ += "    <linearGradient" + Attr("id", id) + Attr("gradientUnits", "userSpaceOnUse") +
               Attr("x1", Num(p.from.x)) + Attr("y1", Num(p.from.y)) + Attr("x2", Num(p.to.x)) +
               Attr("y2", Num(p.to.y)) + ">" + stops + "</linearGradient>\n";
    else
      defs_ += "    <radialGradient" + Attr("id", id) + Attr("gradientUnits", "userSpaceOnUse") +
               Attr("cx", Num(p.from.x)) + Attr("cy", Num(p.from.y)) + Attr("r", Num(p.radius)) + ">" + stops +
               "</radialGradient>\n";
    return Attr("fill", "url(#" + id + ")");
  }

  // One counter serves shapes and gradients: a first shape with a gradient takes s0 and g1, the
  // next shape s2. Clip paths prefix the shape's id, as in cs0, so ids never clash.
  std::string NextId(char kind) {
    std::string id(1, kind);
    id += std::to_string(next_++);
    return id;
  }

  std::string defs_, body_;
  int next_ = 0;
};

}  // namespace

std::string ShapesToSvg(std::span<const Shape> shapes, Vector2 size, int pixels) {
  Writer w;
  // SVG paints in document order, so later shapes cover earlier ones.
  for (const Shape& s : shapes) w.Add(s);
  return w.Document(size, std::max(1, pixels));
}

}  // namespace eng
