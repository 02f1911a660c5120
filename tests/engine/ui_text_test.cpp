// Text: the font, wrapping between Han characters, rich text, and real
// glyphs on an offscreen picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/render/camera.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/textrender.h"
#include "engine/ui/worldtext.h"

using namespace eng;
using ui_detail::TextRequest;

TEST(UiText, FontIsWenQuanYiFoundThroughFontconfig) {
  ASSERT_TRUE(ui_detail::FontAvailable());
  EXPECT_NE(ui_detail::FontFile().find("wqy-microhei"), std::string::npos) << ui_detail::FontFile();
}

TEST(UiText, WrapsBetweenHanCharactersAndAtSpaces) {
  // Limits for the wrap cases come from measuring at 40 pixels, the size they are wrapped at, so
  // they follow the font in use instead of fixed pixel counts.
  auto width = [](const char* text) {
    TextRequest probe;
    probe.pixelSize = 40;
    probe.text = text;
    return ui_detail::MeasureText(probe).x;
  };
  // One pixel more than this leaves room for three Han characters but not a fourth, so nine
  // characters come out as three lines of three.
  float three = width("游戏好");

  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
  };
  // In the punctuation case 你好世 would fit the first line, but the comma would then open the
  // second, so 世 moves down with it. In the Latin case neither "play again" nor "again now" fits
  // the width of "again" plus 2, so each word gets a line and the spaces at the breaks are
  // dropped. The width of 1000 leaves only the newline as a reason to break.
  const Case cases[] = {
      {"Han text breaks anywhere", "我们一起来玩游戏吧", three + 1, {"我们一", "起来玩", "游戏吧"}},
      {"closing punctuation stays with the character before it", "你好世，界", three + 1, {"你好", "世，界"}},
      {"Latin breaks at spaces only", "play again now", width("again") + 2, {"play", "again", "now"}},
      {"mixed Latin and Han", "Win 胜利了", width("Win 胜") + 2, {"Win 胜", "利了"}},
      {"an explicit newline always breaks", "A\nB", 1000, {"A", "B"}},
      {"no wrapping when it fits", "Hello 你好", 1000, {"Hello 你好"}},
  };
  for (const Case& c : cases) {
    TextRequest r;
    r.pixelSize = 40;
    r.text = c.text;
    r.wrapWidth = c.width;
    EXPECT_EQ(ui_detail::WrapLines(r), c.lines) << c.name;
  }
  // A word longer than the line is cut rather than overflowing.
  TextRequest r;
  r.pixelSize = 40;
  r.text = "Ricochetricochetricochet";
  r.wrapWidth = three;
  auto lines = ui_detail::WrapLines(r);
  // Stops the test if the word was not cut, since the per-line checks below would then say nothing
  // about cutting.
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (auto& l : lines) {
    // Each piece is measured with wrapping off, so the result is its natural width. Half a pixel
    // of tolerance covers rounding.
    TextRequest one = r;
    one.text = l;
    one.wrapWidth = 0;
    EXPECT_LE(ui_detail::MeasureText(one).x, three + 0.5f) << l;
    joined += l;
  }
  // The pieces must add up to the word exactly, so a cut neither loses a letter nor inserts a
  // hyphen.
  EXPECT_EQ(joined, r.text);
}

TEST(UiText, RichTextTags) {
  struct Case {
    const char* text;
    std::vector<std::string> runs;  // visible text of each run
    int coloredRun;                 // index of the run with a colour, -1 none
  };
  // A tag splits the text only when it is known, has a valid value and is closed. Otherwise the
  // source stays in one run with its brackets visible. Bold and italic also start new runs, but
  // count as uncoloured, hence -1 in the third case.
  const Case cases[] = {
      {"<color=#ff0000>Red</color> dot", {"Red", " dot"}, 0},
      {"a <color=yellow>b</color>", {"a ", "b"}, 1},
      {"<b>bold</b> and <i>it</i>", {"bold", " and ", "it"}, -1},
      {"<color=red>never closed", {"<color=red>never closed"}, -1},
      {"stray </b> closing", {"stray </b> closing"}, -1},
      {"<wobble>x</wobble>", {"<wobble>x</wobble>"}, -1},
      {"<color=notacolour>x</color>", {"<color=notacolour>x</color>"}, -1},
      {"2 < 3 > 1", {"2 < 3 > 1"}, -1},
  };
  for (const Case& c : cases) {
    auto runs = ui_detail::ParseRichText(c.text, true);
    std::vector<std::string> texts;
    // Keeps the index of the last coloured run. No case has more than one, so a single index is
    // enough.
    int colored = -1;
    for (size_t i = 0; i < runs.size(); ++i) {
      texts.push_back(runs[i].text);
      if (runs[i].colored) colored = static_cast<int>(i);
    }
    EXPECT_EQ(texts, c.runs) << c.text;
    EXPECT_EQ(colored, c.coloredRun) << c.text;
  }
  // With rich text off, tags are plain characters.
  EXPECT_EQ(ui_detail::ParseRichText("<b>x</b>", false).front().text, "<b>x</b>");
  // The fourth pair of hex digits is alpha: 80 hex is 128, giving 128/255, or about 0.5.
  EXPECT_EQ(ui_detail::ParseRichText("<color=#00ff0080>x</color>", true).front().color, (Color{0, 1, 0, 128 / 255.0f}));
}

TEST(UiText, ChineseAndEnglishDrawRealGlyphsOffscreen) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {{"English", "Ricochet"}, {"Chinese", "跳弹射击"}, {"Other Chinese", "重新开始"}};
  // One mask per case in the order of the cases, so indexes 1 and 2 are the two Chinese words
  // compared at the end.
  std::vector<std::vector<bool>> masks;
  for (const Case& c : cases) {
    eng::testing::Harness h;
    auto* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    auto* label = GameObject::CreateUI("Label", canvas->transform());
    static_cast<RectTransform*>(label->transform())->Stretch();
    auto* text = label->AddComponent<Text>();
    text->SetText(c.text);
    text->fontSize = 200;
    text->alignment = TextAnchor::MiddleCenter;
    OffscreenTarget target(480, 270);
    ASSERT_TRUE(target.valid());
    target.RenderFrame();
    int lit = 0;
    std::vector<bool> mask;
    for (int y = 0; y < 270; ++y)
      for (int x = 0; x < 480; ++x) {
        // Red above one half counts as lit, which leaves out the faint edges of smoothed glyphs.
        bool on = target.GetPixel(x, y).r > 0.5f;
        lit += on;
        mask.push_back(on);
      }
    // Glyphs cover a fair part of the label but are not a filled block.
    EXPECT_GT(lit, 1500) << c.name;
    // A third of the picture is 43200 of its 129600 pixels; a solid block over the label would
    // come out far brighter than text does.
    EXPECT_LT(lit, 480 * 270 / 3) << c.name;
    masks.push_back(mask);
    // Sets the size back to 1920x1080 so that the next pass and later tests do not depend on this
    // small picture.
    Screen::SetSize(1920, 1080);
  }
  // Two different Chinese words look different (no boxes for missing glyphs).
  EXPECT_NE(masks[1], masks[2]);
}

TEST(UiText, WorldLabelDrawsWhereItStandsInTheLevel) {
  eng::testing::Harness h;
  auto* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  // The value is half the view height, so 270 rows cover 10 units at 27 pixels each. A label at x
  // = 4 is then centred 108 pixels right of the middle, near column 348.
  cam->AddComponent<Camera>()->orthographicSize = 5;  // 10 units high
  // With a black background, the lit pixels counted below can come only from the label.
  cam->GetComponent<Camera>()->backgroundColor = Color::black();
  auto* label = GameObject::Create("Sign");
  label->transform()->SetPosition({4, 0, 0});  // right of centre
  auto* text = label->AddComponent<WorldText>();
  text->SetText("出口 EXIT");
  text->fontSize = 1.5f;
  OffscreenTarget target(480, 270);
  target.RenderFrame();
  int left = 0, right = 0;
  for (int y = 0; y < 270; ++y)
    for (int x = 0; x < 480; ++x)
      if (target.GetPixel(x, y).r > 0.5f) (x < 240 ? left : right)++;
  EXPECT_GT(right, 800);
  EXPECT_EQ(left, 0);
  Screen::SetSize(1920, 1080);
}

// A machine without the font libraries: texts are left undrawn with one clear
// error, and drawing and measuring go on without a crash. Run in a fresh
// process, since the libraries are loaded once per run.
TEST(UiTextWithoutFontLibraries, TextsAreLeftUndrawnWithOneClearError) {
  // The threadsafe style starts the test binary again for the child, whereas a plain fork would
  // inherit libraries that earlier tests had already loaded.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* name;
    const char* ttf;
    const char* fontconfig;
    const char* says;
  };
  // The last case names a real library that loads but lacks the fontconfig functions, so it
  // reaches the symbol look-up instead of failing at loading.
  const Case cases[] = {
      {"no SDL_ttf", "libricochet-test-no-such-ttf.so.0", ui_detail::kFontconfigLibrary, "install libsdl2-ttf-2.0-0"},
      {"no fontconfig", ui_detail::kTtfLibrary, "libricochet-test-no-such-fontconfig.so.1", "install libfontconfig1"},
      {"a library without the functions", ui_detail::kTtfLibrary, "libz.so.1", "libz.so.1 has no FcInit"},
  };
  for (const Case& c : cases) {
    // The replacement names must be set before anything touches text. Two frames, a font query and
    // a measurement then all meet the missing library, yet the log may hold the message just once.
    // A failed expectation in the child would not reach the parent, so the verdict travels as the
    // exit code, and the log is printed to stderr for the pattern match.
    EXPECT_EXIT(
        {
          ui_detail::UseTextLibrariesForTesting(c.ttf, c.fontconfig);
          eng::testing::Harness h;
          auto* canvas = GameObject::CreateUI("Canvas");
          canvas->AddComponent<Canvas>();
          auto* label = GameObject::CreateUI("Label", canvas->transform());
          label->AddComponent<Text>()->SetText("Ricochet");
          OffscreenTarget target(160, 90);
          target.RenderFrame();
          target.RenderFrame();
          TextRequest r;
          r.text = "Ricochet";
          bool clear = !ui_detail::FontAvailable() && ui_detail::MeasureText(r) == Vector2::zero() &&
                       h.log.Count("Text: texts will not be drawn") == 1 && h.log.Contains(c.says);
          for (const auto& l : h.log.lines()) std::fprintf(stderr, "%s\n", l.text.c_str());
          std::exit(clear ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "texts will not be drawn")
        << c.name;
  }
}
