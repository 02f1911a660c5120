#pragma once
// Private to engine/ui: laying out and rasterising text with SDL_ttf.
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

namespace eng::ui_detail {

struct TextRequest {
  std::string text;
  bool rich = true;
  int pixelSize = 32;
  FontStyle style = FontStyle::Normal;
  float wrapWidth = 0;   // pixels; <= 0: no wrapping
  float maxHeight = 0;   // pixels; > 0: whole lines that fit only
  TextAnchor alignment = TextAnchor::UpperLeft;  // only the horizontal part is used here
  float lineSpacing = 1;
  float pixelsPerUnit = 1;  // pixels per label unit, for <size=n>
  Color color = Color::white();  // untagged text; tags keep their colour, alpha multiplies

  std::string Key() const;
};

struct TextImage {
  Texture texture;  // empty when there is nothing to draw
  Vector2 size;     // laid-out size in pixels (may be larger than the texture's trim)
};

// The font file used for every text: WQY Micro Hei through fontconfig, else
// any font fontconfig offers for Chinese, else its default. "" when none.
const std::string& FontFile();
// False when no font could be opened (texts then draw nothing).
bool FontAvailable();

// The font libraries, loaded at the first text measured or drawn (see
// textlibs.h); Debian's libsdl2-ttf-2.0-0 and libfontconfig1 provide them.
inline constexpr const char* kTtfLibrary = "libSDL2_ttf-2.0.so.0";
inline constexpr const char* kFontconfigLibrary = "libfontconfig.so.1";
// Tests: the library files to load instead (before the first text).
void UseTextLibrariesForTesting(const char* ttf, const char* fontconfig);

Vector2 MeasureText(const TextRequest& r);
// Cached by request; the same request gives the same texture.
TextImage RenderText(const TextRequest& r);

// Exposed for tests: the visible characters and their styles after tags.
struct StyledRun {
  std::string text;
  bool colored = false;
  Color color;
  bool bold = false, italic = false;
  float sizeScale = 1;  // <size=n> relative to the base pixel size
  int absoluteSize = 0; // <size=n> in the label's units, 0 = base
};
std::vector<StyledRun> ParseRichText(const std::string& text, bool rich);
// Lines after wrapping, as plain text (tests).
std::vector<std::string> WrapLines(const TextRequest& r);

inline uint32_t PackARGBOpaque(Color c) { return PackARGB(c.WithAlpha(1)); }

}  // namespace eng::ui_detail
