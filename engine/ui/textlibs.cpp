/*
 * Fills a table of SDL_ttf and fontconfig entry points at run time, so text code calls through
 * pointers instead of linking to the libraries. The first request for the table does the loading,
 * and its outcome, good or bad, holds for the rest of the run.
 */
#include "engine/ui/textlibs.h"

#include "engine/core/debug.h"
#include "engine/core/sharedlibrary.h"

namespace eng::ui_detail {

namespace {

// Variables rather than constants so that tests can swap them, which only has effect before the
// first TextLibraries call.
const char* ttfName = kTtfLibrary;
const char* fontconfigName = kFontconfigLibrary;

struct Loaded {
  TextLibs libs;
  bool ok = false;
  std::string error;
};

Loaded Load() {
  Loaded out;
  TextLibs& t = out.libs;
  const std::string failure = "Text: texts will not be drawn: ";
  SharedLibrary ttf(ttfName, failure, "libsdl2-ttf-2.0-0");
  ttf.Bind(t.ttfWasInit, "TTF_WasInit");
  ttf.Bind(t.ttfInit, "TTF_Init");
  ttf.Bind(t.openFontIndex, "TTF_OpenFontIndex");
  ttf.Bind(t.closeFont, "TTF_CloseFont");
  ttf.Bind(t.setFontHinting, "TTF_SetFontHinting");
  ttf.Bind(t.getFontStyle, "TTF_GetFontStyle");
  ttf.Bind(t.setFontStyle, "TTF_SetFontStyle");
  ttf.Bind(t.fontLineSkip, "TTF_FontLineSkip");
  ttf.Bind(t.fontAscent, "TTF_FontAscent");
  ttf.Bind(t.sizeUtf8, "TTF_SizeUTF8");
  ttf.Bind(t.renderUtf8Blended, "TTF_RenderUTF8_Blended");
  // When SDL_ttf fails, fontconfig is not opened, and the error names the first failure.
  if (!ttf.ok()) {
    out.error = ttf.error();
    return out;
  }
  SharedLibrary fc(fontconfigName, failure, "libfontconfig1");
  fc.Bind(t.fcInit, "FcInit");
  fc.Bind(t.fcFini, "FcFini");
  fc.Bind(t.fcNameParse, "FcNameParse");
  fc.Bind(t.fcConfigSubstitute, "FcConfigSubstitute");
  fc.Bind(t.fcDefaultSubstitute, "FcDefaultSubstitute");
  fc.Bind(t.fcFontMatch, "FcFontMatch");
  fc.Bind(t.fcPatternGetString, "FcPatternGetString");
  fc.Bind(t.fcPatternDestroy, "FcPatternDestroy");
  out.ok = fc.ok();
  out.error = fc.error();
  return out;  // the libraries stay loaded for the rest of the run
}

}  // namespace

// Text is laid out and drawn on the main thread only.
const TextLibs* TextLibraries() {
  // The static initialiser runs once, so a failed load is neither retried nor logged again; later
  // calls just return null.
  static const Loaded loaded = [] {
    Loaded l = Load();
    if (!l.ok) Debug::LogError(l.error);
    return l;
  }();
  return loaded.ok ? &loaded.libs : nullptr;
}

void UseTextLibrariesForTesting(const char* ttf, const char* fontconfig) {
  ttfName = ttf;
  fontconfigName = fontconfig;
}

}  // namespace eng::ui_detail
