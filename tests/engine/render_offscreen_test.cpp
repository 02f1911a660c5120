/*
 * Draws small scenes into an OffscreenTarget and checks single pixels, so that placement, order,
 * colour and blending are tested as they appear in a picture. Scene tests build a TinyScene, whose
 * fixed camera lets a world position be turned into a pixel, then call RenderFrame and read back.
 * Painter tests skip the scene, draw straight on the target's painter and flush before reading.
 * PNG tests write a file and read it back, one of them through a small decoder written here, so
 * the writer is not checked by its own code. Two more cover generated textures and the stock
 * sprites.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/linerenderer.h"
#include "engine/render/painter.h"
#include "engine/render/particlesystem.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/render/spriterenderer.h"
#include "engine/render/texture.h"
#include "engine/testing/harness.h"

namespace eng {
namespace {

::testing::AssertionResult SameColor(Color got, Color want, float tol = 0.02f) {
  // Alpha is not compared. The default tolerance of 0.02 is about five steps of an 8-bit channel,
  // enough for rounding but not for a wrong colour.
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// The box is centred on pos, and size is in world units: size {2, 2} at {2, 1} covers x 1 to 3 and
// y 0 to 2. The renderer is returned so that a test can change its order, layer or state.
SpriteRenderer* Box(const char* name, Vector2 pos, Vector2 size, Color c) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition({pos.x, pos.y, 0});
  auto* sr = go->AddComponent<SpriteRenderer>(Sprites::Get("white"));
  sr->size = size;
  sr->color = c;
  return sr;
}

// A 10-unit-high view at 320x180: 18 pixels per unit, world (0, 0) at pixel (160, 90).
struct TinyScene {
  // Members are built before the constructor body runs, so the harness is ready when the camera
  // object is created.
  testing::Harness h;
  Camera* cam;
  TinyScene() {
    cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->gameObject()->SetTag("MainCamera");
    // This is half the height of the view: 5 gives 10 units, and 180 pixels over 10 units gives
    // the 18 used in Px.
    cam->orthographicSize = 5;
    cam->backgroundColor = Color::blue();
  }
  // World y points up and pixel rows count down, hence the minus: world (2, 1) is pixel (196, 72).
  static Vector2 Px(Vector2 world) { return {160 + world.x * 18, 90 - world.y * 18}; }
  static Color At(OffscreenTarget& t, Vector2 world) {
    Vector2 p = Px(world);
    return t.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
};

// Headless frames draw nothing, so particles wait to be simulated; a picture
// taken afterwards must still show them where they have flown to.
TEST(RenderOffscreen, APictureAfterUndrawnFramesShowsParticlesWhereTheyFlew) {
  TinyScene s;
  auto* ps = GameObject::Create("Puffs")->AddComponent<ParticleSystem>();
  ps->Stop();  // only the one emitted by hand
  // Long enough for the particle to outlive the second simulated below.
  ps->startLifetime = 5;
  ps->startSpeed = 2;
  ps->spread = 0;
  ps->direction = 0;  // straight along +x
  ps->startSize = 1.5f;
  ps->startColor = Color::red();
  ps->Emit(1);
  s.h.Advance(1.0f);  // 2 units along x
  OffscreenTarget t(320, 180);
  ASSERT_TRUE(t.valid());
  t.RenderFrame();
  // At a size of 1.5 the particle covers about x 1.25 to 2.75 after its flight. Had the waiting
  // frames been skipped, it would still cover the origin, which must be blue.
  EXPECT_TRUE(SameColor(TinyScene::At(t, {2, 0}), Color::red()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {0, 0}), Color::blue()));
}

// Pictures made in code are worked out when first needed, once, and copies
// share them: start-up pays nothing for a picture nobody draws.
TEST(RenderTexture, AGeneratedPictureIsMadeOnceWhenItsPixelsAreFirstNeeded) {
  // The counter is shared through a pointer because the function is kept by value; copies of it
  // still add to the same number.
  auto calls = std::make_shared<int>(0);
  Texture t = Texture::Generate(3, 2, [calls](int x, int y) {
    ++*calls;
    return x == 2 && y == 1 ? Color::red() : Color::blue();
  });
  // Copied before any pixel exists, so the two must share the work still to be done, not just
  // finished pixels.
  Texture copy = t;
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.height(), 2);
  EXPECT_EQ(*calls, 0);
  EXPECT_TRUE(SameColor(copy.GetPixel(2, 1), Color::red()));
  // Asking for one pixel makes the whole picture: 3 * 2 = 6 calls. Later reads and writes, through
  // either handle, add none.
  EXPECT_EQ(*calls, 6);
  EXPECT_TRUE(SameColor(t.GetPixel(0, 0), Color::blue()));
  t.SetPixel(0, 0, Color::green());
  EXPECT_TRUE(SameColor(copy.GetPixel(0, 0), Color::green()));
  EXPECT_EQ(*calls, 6);
}

// Reads back what the game writes: the chunks' checksums, then the rows
// (any of the five filters), as RGB or RGBA bytes.
struct DecodedPng {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
  Color At(int x, int y) const {
    // Pixels lie row by row from the top with no padding, so the offset is (y * width + x) *
    // channels.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * static_cast<size_t>(channels)];
    return Color::FromRGBA(p[0], p[1], p[2], channels == 4 ? p[3] : 255);
  }
};

// Checks the signature, walks the chunks while testing their checksums, joins the image data,
// inflates it in one go and undoes the row filters. It returns false at the first thing that does
// not fit, and out may then be partly filled. Bit depth and interlacing are not looked at, so it
// suits only plain 8-bit RGB or RGBA pictures.
bool DecodePng(const std::string& path, DecodedPng& out) {
  std::ifstream in(path, std::ios::binary);
  std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that can't be opened gives an empty string, which fails here too.
  if (d.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return false;
  // PNG numbers are big-endian. Each byte goes through uint8_t first, since a plain char may be
  // signed and a byte such as 0xFF would then spread ones over the higher bits.
  auto be32 = [&](size_t i) {
    return static_cast<uint32_t>(static_cast<uint8_t>(d[i])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(d[i + 1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(d[i + 2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(d[i + 3]));
  };
  std::string idat;
  // A chunk is a 4-byte length, a 4-byte type, n bytes of data and a 4-byte checksum, so it takes
  // 12 + n bytes and its data starts at i + 8.
  for (size_t i = 8; i + 12 <= d.size();) {
    uint32_t n = be32(i);
    std::string type = d.substr(i + 4, 4);
    // The checksum covers type and data but not the length, hence the start at i + 4 and the n + 4
    // bytes.
    if (crc32(0, reinterpret_cast<const Bytef*>(d.data() + i + 4), n + 4) != be32(i + 8 + n)) return false;
    if (type == "IHDR") {
      out.width = static_cast<int>(be32(i + 8));
      out.height = static_cast<int>(be32(i + 12));
      // Byte 9 of the header data is the colour type: 6 is RGBA, and anything else is read as RGB.
      out.channels = d[i + 17] == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // Image data may be split over several chunks that form a single zlib stream, so it is
      // joined before inflating.
      idat += d.substr(i + 8, n);
    }
    i += 12 + n;
  }
  size_t row = static_cast<size_t>(out.width) * static_cast<size_t>(out.channels);
  // Each row starts with one byte naming its filter: 320 RGB pixels take 961 bytes, and 180 such
  // rows 172980.
  std::vector<uint8_t> raw((row + 1) * static_cast<size_t>(out.height));
  uLongf size = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), static_cast<uLong>(idat.size())) != Z_OK ||
      size != raw.size())
    return false;
  out.pixels.assign(row * static_cast<size_t>(out.height), 0);
  const size_t bpp = static_cast<size_t>(out.channels);
  for (size_t y = 0; y < static_cast<size_t>(out.height); ++y) {
    const uint8_t* src = &raw[y * (row + 1)];
    uint8_t* cur = &out.pixels[y * row];
    const uint8_t* up = y ? &out.pixels[(y - 1) * row] : nullptr;
    for (size_t x = 0; x < row; ++x) {
      // Left, above and upper left, taken from bytes already decoded; those outside the picture
      // count as zero. Left means the same channel one pixel back, hence bpp and not 1.
      int a = x >= bpp ? cur[x - bpp] : 0, b = up ? up[x] : 0, c = (x >= bpp && up) ? up[x - bpp] : 0;
      int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      // The row's filter byte picks the entry: none, left, up, average or Paeth. Paeth takes the
      // neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c = 15
      // the guess is 15, so c wins.
      int pred[5] = {0, a, b, (a + b) / 2, pa <= pb && pa <= pc ? a : (pb <= pc ? b : c)};
      // Must come before the lookup below, as pred has just five entries.
      if (src[0] > 4) return false;
      // The sum wraps at 256 as the format asks: 200 + 100 is stored as 44.
      cur[x] = static_cast<uint8_t>(src[1 + x] + pred[src[0]]);
    }
  }
  return true;
}

TEST(RenderOffscreen, ScreenshotsAreSoundPngsOfThePicture) {
  TinyScene s;
  Box("Red", {2, 1}, {2, 2}, Color::red());
  OffscreenTarget t(320, 180);
  ASSERT_TRUE(t.valid());
  t.RenderFrame();
  std::string dir = ::testing::TempDir();
  for (auto alpha : {OffscreenTarget::Alpha::Drop, OffscreenTarget::Alpha::Keep}) {
    std::string path = dir + "/ricochet-shot.png";
    ASSERT_TRUE(t.SavePng(path, alpha));
    DecodedPng png;
    ASSERT_TRUE(DecodePng(path, png));
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 180);
    EXPECT_EQ(png.channels, alpha == OffscreenTarget::Alpha::Keep ? 4 : 3);
    // Pixels (196, 72) inside the box and (106, 126) on plain background.
    Vector2 red = TinyScene::Px({2, 1}), blue = TinyScene::Px({-3, -2});
    EXPECT_TRUE(SameColor(png.At(static_cast<int>(red.x), static_cast<int>(red.y)), Color::red()));
    EXPECT_TRUE(SameColor(png.At(static_cast<int>(blue.x), static_cast<int>(blue.y)), Color::blue()));
    std::remove(path.c_str());
  }
}

TEST(RenderOffscreen, BoxesLinesAndBackgroundLandWhereTheCameraSaysInSortedOrder) {
  TinyScene s;
  Box("Red", {2, 1}, {2, 2}, Color::red());
  Box("Green", {3, 1}, {2, 2}, Color::green())->sortingOrder = 1;
  auto* under = Box("Yellow", {2.5f, 1}, {1, 1}, Color::yellow());
  under->SetSortingLayerName("Background");
  under->sortingOrder = 50;  // a lower layer stays below whatever its order
  // Two ways to vanish: this one switches off the renderer, the next its whole object. Both would
  // show magenta if drawn.
  Box("Hidden", {-3, -2}, {2, 2}, Color{1, 0, 1, 1})->SetEnabled(false);
  Box("Gone", {-3, 2}, {2, 2}, Color{1, 0, 1, 1})->gameObject()->SetActive(false);
  auto* line = GameObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{-4, -3, 0}, {4, -3, 0}});
  line->startWidth = line->endWidth = 0.5f;

  OffscreenTarget t(320, 180);
  ASSERT_TRUE(t.valid());
  t.RenderFrame();
  // Red covers x 1 to 3, green 2 to 4 and yellow 2 to 3. So 1.5 is red alone, 2.5 has all three
  // with green on top, and 3.5 is green alone.
  EXPECT_TRUE(SameColor(TinyScene::At(t, {1.5f, 1}), Color::red()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {2.5f, 1}), Color::green()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {3.5f, 0.2f}), Color::green()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {-3, -2}), Color::blue()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {-3, 2}), Color::blue()));
  // The line is 0.5 wide around y = -3 and so reaches from -3.25 to -2.75; the point at -3.5 is
  // just outside.
  EXPECT_TRUE(SameColor(TinyScene::At(t, {0, -3}), Color::white()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {0, -3.5f}), Color::blue()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {-7, 4}), Color::blue()));
  EXPECT_TRUE(SameColor(TinyScene::At(t, {1.5f, 2.5f}), Color::blue()));  // just above the red box
  EXPECT_GT(RenderSystem::lastFrameStats().renderersDrawn, 3);
}

TEST(RenderOffscreen, TurnedAndFlippedSpritesShowTheirHalvesOnTheRightSide) {
  TinyScene s;
  // Left half red, right half green, 2 x 1 units, pivot in the middle.
  Sprite halves = Sprite::FromShapes("halves", {2, 1},
                                     {Shape::Box({0, 0, 1, 1}, Color::red()), Shape::Box({1, 0, 1, 1}, Color::green())});
  GameObject* go = GameObject::Create("Halves");
  auto* sr = go->AddComponent<SpriteRenderer>(halves);
  struct Case {
    float angle;
    bool flipX, flipY;
    Vector2 redAt, greenAt;
  };
  // Positive angles turn counterclockwise, and flips act before the turn. At 90 degrees the red
  // left half goes from (-0.5, 0) to (0, -0.5); flipped in x first, it ends at (0, 0.5). At 30
  // degrees it lies at -0.5 * (cos 30, sin 30), about (-0.43, -0.25). A flip in y leaves left and
  // right alone, so the 180 degree case shows the turn only.
  const Case cases[] = {
      {0, false, false, {-0.5f, 0}, {0.5f, 0}},   {0, true, false, {0.5f, 0}, {-0.5f, 0}},
      {90, false, false, {0, -0.5f}, {0, 0.5f}},  {90, true, false, {0, 0.5f}, {0, -0.5f}},
      {180, false, true, {0.5f, 0}, {-0.5f, 0}},  {30, false, false, {-0.43f, -0.25f}, {0.43f, 0.25f}},
  };
  OffscreenTarget t(320, 180);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle << " flipX " << c.flipX << " flipY " << c.flipY);
    go->transform()->SetEulerAngles({0, 0, c.angle});
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    t.RenderFrame();
    EXPECT_TRUE(SameColor(TinyScene::At(t, c.redAt), Color::red()));
    EXPECT_TRUE(SameColor(TinyScene::At(t, c.greenAt), Color::green()));
    EXPECT_TRUE(SameColor(TinyScene::At(t, {0, 2}), Color::blue()));
  }
  // A half-clear tint lets the background through.
  go->transform()->SetEulerAngles({0, 0, 0});
  sr->flipX = sr->flipY = false;
  sr->color = Color::white().WithAlpha(0.5f);
  t.RenderFrame();
  // Half red over blue gives half of each.
  EXPECT_TRUE(SameColor(TinyScene::At(t, {-0.5f, 0}), Color{0.5f, 0, 0.5f, 1}, 0.03f));
}

TEST(RenderOffscreen, SquarePictureGetsBarsAndTheOverlayDrawsOnTop) {
  TinyScene s;
  Box("Red", {0, 0}, {2, 2}, Color::red());
  // The drawer asks for the view while the picture is being made, so it gets the picture's own
  // view, starting 70 pixels down. Its 20-pixel square therefore covers (5, 75).
  int id = RenderSystem::AddOverlayDrawer([](Painter& p) {
    Rect view = Screen::gameViewRectTopDown();
    p.FillRect({view.x, view.y, 20, 20}, Color{0, 1, 1, 1});
  });
  OffscreenTarget t(320, 320);
  t.RenderFrame();
  // 320x180 view centred: bars of 70 pixels above and below.
  EXPECT_TRUE(SameColor(t.GetPixel(160, 30), Color::black()));
  EXPECT_TRUE(SameColor(t.GetPixel(160, 300), Color::black()));
  EXPECT_TRUE(SameColor(t.GetPixel(160, 160), Color::red()));
  EXPECT_TRUE(SameColor(t.GetPixel(300, 80), Color::blue()));
  EXPECT_TRUE(SameColor(t.GetPixel(5, 75), Color{0, 1, 1, 1}));
  // Drawers are registered with the render system, not with this scene, so it must be removed by
  // its id. The second picture shows that it is gone.
  RenderSystem::RemoveOverlayDrawer(id);
  t.RenderFrame();
  EXPECT_TRUE(SameColor(t.GetPixel(5, 75), Color::blue()));
  // Rendering a picture leaves the game's screen size alone.
  EXPECT_EQ(Screen::width(), 1920);
}

TEST(RenderOffscreen, PngFilesAreWrittenAndBadPathsReported) {
  TinyScene s;
  Box("Red", {0, 0}, {2, 2}, Color::red());
  // The process id keeps test runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("ricochet_render_" + std::to_string(::getpid()));
  std::string path = (dir / "nested" / "shot.png").string();
  // Neither folder exists yet, so writing the file has to create both.
  ASSERT_TRUE(RenderToPng(path, 64, 36));
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  // Stops the test before the reads below, which go up to byte 23.
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes[1], 'P');
  EXPECT_EQ(bytes[2], 'N');
  auto be32 = [&](size_t at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
  // The width follows the 8-byte signature and the header chunk's length and type, 4 bytes each;
  // the height comes right after it.
  EXPECT_EQ(be32(16), 64);
  EXPECT_EQ(be32(20), 36);
  std::filesystem::remove_all(dir);

  // One path where no folder can be made, one picture with no width: both return false, and
  // together they log two lines.
  EXPECT_FALSE(RenderToPng("/proc/no/such/place.png", 32, 32));
  EXPECT_FALSE(RenderToPng(path, 0, 10));
  EXPECT_EQ(s.h.log.Count("Screenshot"), 2);
}

TEST(RenderOffscreen, PainterShapesCoverTheirAreaWithSoftEdgesOnly) {
  OffscreenTarget t(100, 100, 2);
  Painter& p = t.painter();
  p.Clear(Color::black());
  p.FillCircle({50, 50}, 20, Color::white());
  p.FillRoundedRect({5, 5, 20, 10}, 4, Paint::Linear({5, 0}, Color::red(), {25, 0}, Color::blue()));
  std::vector<Vector2> concave{{60, 80}, {95, 80}, {95, 95}, {85, 95}, {85, 88}, {70, 88}, {70, 95}, {60, 95}};
  p.FillPolygon(concave, Color::green());
  p.Flush();
  EXPECT_TRUE(SameColor(t.GetPixel(50, 50), Color::white()));
  // Pixel centres lie at half steps: row 32 is 17.5 above the centre and inside the radius of 20,
  // row 28 is 21.5 above and outside.
  EXPECT_TRUE(SameColor(t.GetPixel(50, 32), Color::white()));
  EXPECT_TRUE(SameColor(t.GetPixel(50, 28), Color::black()));
  EXPECT_TRUE(SameColor(t.GetPixel(65, 65), Color::black()));
  // Edges are smooth: pixels the circle's edge crosses are partly covered,
  // and only those are.
  int soft = 0, strayGrey = 0;
  // This window holds the whole circle, 30 to 70, and touches neither of the other shapes, so a
  // grey found here can only come from the circle.
  for (int y = 25; y < 75; ++y)
    for (int x = 25; x < 75; ++x) {
      float r = t.GetPixel(x, y).r;
      if (r <= 0.1f || r >= 0.9f) continue;
      // Distance from the pixel's centre to the circle's. Greys within one pixel of the radius
      // count as soft edge, the rest as stray.
      float d = std::hypot(static_cast<float>(x) + 0.5f - 50, static_cast<float>(y) + 0.5f - 50);
      (d > 19 && d < 21 ? soft : strayGrey)++;
    }
  EXPECT_GT(soft, 40);
  EXPECT_EQ(strayGrey, 0);
  // Gradient runs from red on the left to blue on the right.
  EXPECT_GT(t.GetPixel(8, 10).r, 0.7f);
  EXPECT_GT(t.GetPixel(22, 10).b, 0.7f);
  // The notch of the concave shape stays empty.
  EXPECT_TRUE(SameColor(t.GetPixel(77, 92), Color::black()));
  EXPECT_TRUE(SameColor(t.GetPixel(65, 92), Color::green()));
  EXPECT_TRUE(SameColor(t.GetPixel(90, 84), Color::green()));
}

TEST(RenderOffscreen, ClipAndTexturesAndOpacity) {
  OffscreenTarget t(64, 64);
  Painter& p = t.painter();
  p.Clear(Color::black());
  // The rectangle below is 64 wide but is cut at x = 32, so x = 10 is white and x = 40 stays
  // black.
  p.PushClip({0, 0, 32, 64});
  p.FillRect({0, 0, 64, 10}, Color::white());
  p.PopClip();
  Texture checker = Texture::Generate(2, 2, [](int x, int y) { return ((x + y) % 2) ? Color::red() : Color::green(); });
  // Without smoothing the four texels stay flat 20-pixel blocks: (10, 30) falls in texel (0, 0),
  // green, and (30, 30) in texel (1, 0), red.
  checker.SetSmooth(false);
  p.DrawTexture(checker, {0, 20, 40, 40});
  // Set after the other shapes, so only the last rectangle is half clear: white over black gives
  // mid grey.
  p.SetOpacity(0.5f);
  p.FillRect({50, 50, 10, 10}, Color::white());
  p.Flush();
  EXPECT_TRUE(SameColor(t.GetPixel(10, 5), Color::white()));
  EXPECT_TRUE(SameColor(t.GetPixel(40, 5), Color::black()));
  EXPECT_TRUE(SameColor(t.GetPixel(10, 30), Color::green()));
  EXPECT_TRUE(SameColor(t.GetPixel(30, 30), Color::red()));
  EXPECT_TRUE(SameColor(t.GetPixel(55, 55), Color::gray(), 0.03f));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST(RenderSprites, TheEngineStockIsPlainShapesAndAnUnknownNameWarnsOnce) {
  // In place before the first Get, because only that one warns.
  LogCapture log;
  for (const char* n : {"white", "circle"}) EXPECT_TRUE(Sprites::Has(n)) << n;
  EXPECT_FALSE(Sprites::Has("crate")) << "the game's pictures are the game's";
  // Asking for a name that is not there warns once and gives no sprite.
  EXPECT_FALSE(Sprites::Get("no_such_sprite"));
  EXPECT_FALSE(Sprites::Get("no_such_sprite"));
  EXPECT_EQ(log.Count("Sprite not found: no_such_sprite"), 1);
}

}  // namespace
}  // namespace eng
