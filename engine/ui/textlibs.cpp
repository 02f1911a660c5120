#include "engine/ui/textlibs.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/core/debug.h"

namespace eng::ui_detail {

namespace {

const char* ttfName = kTtfLibrary;
const char* fontconfigName = kFontconfigLibrary;

struct Loaded {
  TextLibs libs;
  bool ok = false;
  std::string error;
};

class Binder {
 public:
  Binder(const char* name, const char* package, std::string& error) : name_(name), error_(error) {
    handle_ = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    const char* e = dlerror();
    error_ = std::string("Text: texts will not be drawn: ") + name + " could not be loaded (" +
             (e ? e : "unknown error") + "); install " + package;
  }
  bool ok() const { return handle_ && error_.empty(); }
  template <typename Fn>
  void operator()(Fn& fn, const char* symbol) {
    if (!ok()) return;
    fn = reinterpret_cast<std::remove_reference_t<Fn>>(dlsym(handle_, symbol));
    if (!fn) error_ = std::string("Text: texts will not be drawn: ") + name_ + " has no " + symbol;
  }

 private:
  const char* name_;
  std::string& error_;
  void* handle_ = nullptr;
};

Loaded Load() {
  Loaded out;
  TextLibs& t = out.libs;
  Binder ttf(ttfName, "libsdl2-ttf-2.0-0", out.error);
  ttf(t.ttfWasInit, "TTF_WasInit");
  ttf(t.ttfInit, "TTF_Init");
  ttf(t.openFontIndex, "TTF_OpenFontIndex");
  ttf(t.closeFont, "TTF_CloseFont");
  ttf(t.setFontHinting, "TTF_SetFontHinting");
  ttf(t.getFontStyle, "TTF_GetFontStyle");
  ttf(t.setFontStyle, "TTF_SetFontStyle");
  ttf(t.fontLineSkip, "TTF_FontLineSkip");
  ttf(t.fontAscent, "TTF_FontAscent");
  ttf(t.sizeUtf8, "TTF_SizeUTF8");
  ttf(t.renderUtf8Blended, "TTF_RenderUTF8_Blended");
  if (!ttf.ok()) return out;
  Binder fc(fontconfigName, "libfontconfig1", out.error);
  fc(t.fcInit, "FcInit");
  fc(t.fcFini, "FcFini");
  fc(t.fcNameParse, "FcNameParse");
  fc(t.fcConfigSubstitute, "FcConfigSubstitute");
  fc(t.fcDefaultSubstitute, "FcDefaultSubstitute");
  fc(t.fcFontMatch, "FcFontMatch");
  fc(t.fcPatternGetString, "FcPatternGetString");
  fc(t.fcPatternDestroy, "FcPatternDestroy");
  out.ok = fc.ok();
  return out;  // the libraries stay loaded for the rest of the run
}

}  // namespace

// Text is laid out and drawn on the main thread only.
const TextLibs* TextLibraries() {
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
