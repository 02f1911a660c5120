#pragma once
// Private to engine/ui: SDL_ttf and fontconfig, loaded the first time a text
// is measured or drawn rather than at start-up. With the libraries they
// bring (freetype, harfbuzz, glib, expat...) they are a dozen of the
// libraries a start would otherwise map and relocate, and a headless run
// that takes no picture never draws a letter. Without them on the machine
// texts are left undrawn, with one clear error.
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/ui/textrender.h"

namespace eng::ui_detail {

// Each pointer has the type of the function it stands for.
struct TextLibs {
  decltype(&TTF_WasInit) ttfWasInit = nullptr;
  decltype(&TTF_Init) ttfInit = nullptr;
  decltype(&TTF_OpenFontIndex) openFontIndex = nullptr;
  decltype(&TTF_CloseFont) closeFont = nullptr;
  decltype(&TTF_SetFontHinting) setFontHinting = nullptr;
  decltype(&TTF_GetFontStyle) getFontStyle = nullptr;
  decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
  decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
  decltype(&TTF_FontAscent) fontAscent = nullptr;
  decltype(&TTF_SizeUTF8) sizeUtf8 = nullptr;
  decltype(&TTF_RenderUTF8_Blended) renderUtf8Blended = nullptr;

  decltype(&FcInit) fcInit = nullptr;
  decltype(&FcFini) fcFini = nullptr;
  decltype(&FcNameParse) fcNameParse = nullptr;
  decltype(&FcConfigSubstitute) fcConfigSubstitute = nullptr;
  decltype(&FcDefaultSubstitute) fcDefaultSubstitute = nullptr;
  decltype(&FcFontMatch) fcFontMatch = nullptr;
  decltype(&FcPatternGetString) fcPatternGetString = nullptr;
  decltype(&FcPatternDestroy) fcPatternDestroy = nullptr;
};

// The loaded libraries, or null when they cannot be loaded (the failure is
// logged once). Loads on the first call.
const TextLibs* TextLibraries();

}  // namespace eng::ui_detail
