// Shapes written as SVG: the document others draw the game's icon from must
// show what the painter shows (y up, outlines inside, gradients in place).
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/svg.h"

using namespace eng;

namespace {

// Each test turns shapes into SVG text, parses it back with pugixml and checks elements and
// attributes, so the order of attributes and the white space do not matter. The constructor fills
// doc, and body() is the group holding the drawn elements. Filled shapes are drawn there by <use>
// elements: Target() follows one to the geometry it points at, while ById() follows a "url(#x)"
// value to a gradient or clip path. The last test needs no SVG: it checks the numbers that
// Shape::Placed gives.
struct Svg {
  pugi::xml_document doc;
  explicit Svg(const std::vector<Shape>& shapes, Vector2 size = {2, 1}) {
    std::string text = ShapesToSvg(shapes, size, 200);
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
  }
  pugi::xml_node root() const { return doc.child("svg"); }
  pugi::xml_node body() const { return root().child("g"); }
  // What a <use> in the body points at.
  pugi::xml_node Target(pugi::xml_node use) const {
    // The leading "#" is dropped, so "#a" looks up "a". A node without the attribute gives an
    // empty string, and substr(1) then throws instead of finding a wrong node.
    std::string id = std::string(use.attribute("xlink:href").value()).substr(1);
    // Searches every element below the root, since targets lie outside the body; with no match the
    // node is null and its name is empty.
    return root().find_node([&](pugi::xml_node n) { return id == n.attribute("id").value(); });
  }
  pugi::xml_node ById(const std::string& url) const {  // "url(#x)"
    // Five characters go from the front and one from the back: "url(#x)" has 7, so 7 - 6 = 1
    // character is kept, "x".
    std::string id = url.substr(5, url.size() - 6);
    return root().find_node([&](pugi::xml_node n) { return id == n.attribute("id").value(); });
  }
};

// Returns a std::string so that EXPECT_EQ compares text and not pointers. A missing attribute also
// reads as "", so absence has to be tested with attribute().empty().
std::string A(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }

TEST(Svg, DocumentKeepsTheBoxAndTurnsYUp) {
  Svg svg({Shape::Box({0, 0, 1, 1}, Color::white())});
  EXPECT_EQ(A(svg.root(), "viewBox"), "0 0 2 1");
  // 200 pixels across 2 units make 100 pixels per unit, so the height of 1 unit comes out as 100.
  EXPECT_EQ(A(svg.root(), "width"), "200");
  EXPECT_EQ(A(svg.root(), "height"), "100");
  // Shapes are drawn with y up: the group mirrors y within the box's height.
  EXPECT_EQ(A(svg.body(), "transform"), "matrix(1 0 0 -1 0 1)");
}

TEST(Svg, EachKindOfShapeBecomesItsElement) {
  struct Case {
    const char* what;
    Shape shape;
    const char* element;
    std::vector<std::pair<const char*, const char*>> attrs;
  };
  // Only the listed attributes are checked. A negative size is turned round: x 1 with width -0.5
  // starts at 0.5. Corner radii stop at half the height: 0.4 on a height of 0.5 becomes 0.25.
  const std::vector<Case> cases = {
      {"box", Shape::Box({0.25f, 0.5f, 1, 0.25f}, Color::white()), "rect",
       {{"x", "0.25"}, {"y", "0.5"}, {"width", "1"}, {"height", "0.25"}}},
      {"box drawn from its far corner", Shape::Box({1, 1, -0.5f, -0.25f}, Color::white()), "rect",
       {{"x", "0.5"}, {"y", "0.75"}, {"width", "0.5"}, {"height", "0.25"}}},
      {"rounded box with a radius past half its height", Shape::RoundedBox({0, 0, 1, 0.5f}, 0.4f, Color::white()),
       "rect", {{"rx", "0.25"}, {"ry", "0.25"}}},
      {"capsule", Shape::Capsule({0, 0, 1, 0.5f}, Color::white()), "rect", {{"rx", "0.25"}, {"height", "0.5"}}},
      {"ellipse", Shape::Ellipse({1, 0.5f}, {0.5f, 0.25f}, Color::white()), "ellipse",
       {{"cx", "1"}, {"cy", "0.5"}, {"rx", "0.5"}, {"ry", "0.25"}}},
      {"polygon", Shape::Polygon({{0, 0}, {1, 0}, {0.5f, 1}}, Color::white()), "polygon",
       {{"points", "0,0 1,0 0.5,1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Svg svg({c.shape});
    pugi::xml_node use = svg.body().child("use");
    // Stops here if nothing was drawn, because Target() would throw on a null node.
    ASSERT_TRUE(use);
    pugi::xml_node shape = svg.Target(use);
    EXPECT_STREQ(shape.name(), c.element);
    for (auto [name, value] : c.attrs) EXPECT_EQ(A(shape, name), value) << name;
  }
}

TEST(Svg, LinesAreStrokesWithTheirCaps) {
  Shape open = Shape::Line({{0, 0}, {1, 1}}, 0.1f, Color::Hex(0xff0000, 0.5f));
  Shape closed = Shape::Line({{0, 0}, {1, 0}, {1, 1}}, 0.2f, Color::black(), true);
  closed.roundCaps = false;
  Svg svg({open, closed});
  pugi::xml_node polyline = svg.body().child("polyline");
  EXPECT_EQ(A(polyline, "points"), "0,0 1,1");
  EXPECT_EQ(A(polyline, "fill"), "none");
  EXPECT_EQ(A(polyline, "stroke"), "#ff0000");
  EXPECT_EQ(A(polyline, "stroke-opacity"), "0.5");
  EXPECT_EQ(A(polyline, "stroke-width"), "0.1");
  EXPECT_EQ(A(polyline, "stroke-linecap"), "round");
  // The closed line becomes a polygon, which joins its last point to the first; the open one stays
  // a polyline.
  pugi::xml_node polygon = svg.body().child("polygon");
  EXPECT_EQ(A(polygon, "stroke-linecap"), "butt");
  // SVG fills shapes with black by default, so a line has to switch the fill off.
  EXPECT_EQ(A(polygon, "fill"), "none");
  EXPECT_TRUE(polygon.attribute("stroke-opacity").empty());  // opaque colours need none
}

TEST(Svg, OutlinesLieInsideTheShape) {
  Svg svg({Shape::Circle({1, 0.5f}, 0.4f, Color::white()).Outlined(Color::black(), 0.05f)});
  std::vector<pugi::xml_node> uses;
  for (pugi::xml_node u : svg.body().children("use")) uses.push_back(u);
  ASSERT_EQ(uses.size(), 2u);  // the fill, then the outline
  pugi::xml_node outline = uses[1];
  EXPECT_EQ(A(outline, "fill"), "none");
  EXPECT_EQ(A(outline, "stroke"), "#000000");
  // Twice the width, clipped to the shape itself: the band just inside its edge.
  EXPECT_EQ(A(outline, "stroke-width"), "0.1");
  pugi::xml_node clip = svg.ById(A(outline, "clip-path"));
  ASSERT_STREQ(clip.name(), "clipPath");
  // Compares nodes, not their text: fill, outline and clip all refer to one and the same geometry.
  EXPECT_EQ(svg.Target(clip.child("use")), svg.Target(uses[0]));
  EXPECT_EQ(svg.Target(outline), svg.Target(uses[0]));
}

TEST(Svg, HollowShapesDrawOnlyTheirOutline) {
  Svg svg({Shape::Circle({1, 0.5f}, 0.4f, Color::white()).Outlined(Color::black(), 0.05f).Hollow()});
  pugi::xml_node use = svg.body().child("use");
  EXPECT_EQ(A(use, "fill"), "none");
  EXPECT_TRUE(use.next_sibling("use").empty());
}

TEST(Svg, GradientsKeepTheirEndsInShapeUnits) {
  Shape linear = Shape::Box({0, 0, 1, 1}, Paint::Linear({0, 0}, Color::Hex(0x102030), {0, 1}, Color::Hex(0xffffff, 0.25f)));
  Shape radial = Shape::Circle({1.5f, 0.5f}, 0.5f, Paint::Radial({1.4f, 0.6f}, 0.7f, Color::white(), Color::black()));
  Svg svg({linear, radial});
  std::vector<pugi::xml_node> uses;
  for (pugi::xml_node u : svg.body().children("use")) uses.push_back(u);
  ASSERT_EQ(uses.size(), 2u);
  pugi::xml_node lg = svg.ById(A(uses[0], "fill"));
  ASSERT_STREQ(lg.name(), "linearGradient");
  // The box spans 0 to 1, so y1 and y2 would read the same as fractions of it; the units attribute
  // tells the two apart.
  EXPECT_EQ(A(lg, "gradientUnits"), "userSpaceOnUse");
  EXPECT_EQ(A(lg, "y1"), "0");
  EXPECT_EQ(A(lg, "y2"), "1");
  pugi::xml_node first = lg.child("stop"), last = first.next_sibling("stop");
  EXPECT_EQ(A(first, "stop-color"), "#102030");
  EXPECT_EQ(A(last, "stop-color"), "#ffffff");
  EXPECT_EQ(A(last, "stop-opacity"), "0.25");
  pugi::xml_node rg = svg.ById(A(uses[1], "fill"));
  ASSERT_STREQ(rg.name(), "radialGradient");
  // The circle's box starts at x 1 and is 1 wide, so as a fraction this would be 0.4.
  EXPECT_EQ(A(rg, "cx"), "1.4");
  EXPECT_EQ(A(rg, "cy"), "0.6");
  EXPECT_EQ(A(rg, "r"), "0.7");
}

TEST(Svg, PicturesHaveNoVectorFormAndAreLeftOut) {
  Svg svg({Shape::Image({0, 0, 1, 1}, Texture::Create(2, 2, Color::white()))});
  EXPECT_TRUE(svg.body().first_child().empty());
}

TEST(ShapePlaced, GeometryWidthsAndPaintFollow) {
  Shape s = Shape::RoundedBox({1, 2, 3, 4}, 0.5f, Paint::Radial({1, 1}, 2, Color::white(), Color::black()))
                .Outlined(Color::black(), 0.1f);
  // Points are scaled first and then moved: x is 1 * 2 + 10 = 12. Lengths such as radii and widths
  // are only scaled.
  Shape p = s.Placed(2, {10, 20});
  EXPECT_EQ(p.rect.x, 12);
  EXPECT_EQ(p.rect.y, 24);
  EXPECT_EQ(p.rect.width, 6);
  EXPECT_EQ(p.rect.height, 8);
  EXPECT_EQ(p.radius, 1);
  EXPECT_FLOAT_EQ(p.outlineWidth, 0.2f);
  EXPECT_EQ(p.fill.from, (Vector2{12, 22}));
  EXPECT_EQ(p.fill.radius, 4);

  Shape line = Shape::Line({{0, 0}, {1, 1}}, 0.1f, Color::black()).Placed(0.5f, {1, 0});
  ASSERT_EQ(line.points.size(), 2u);
  EXPECT_EQ(line.points[1], (Vector2{1.5f, 0.5f}));
  EXPECT_FLOAT_EQ(line.lineWidth, 0.05f);
}

}  // namespace
