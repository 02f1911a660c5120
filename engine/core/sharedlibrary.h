#pragma once
// A shared library opened when first needed rather than linked: libcurl,
// SDL_ttf, fontconfig and SDL_mixer are each unused by many runs, so a start
// maps fewer libraries, and a machine without one gets a clear error instead
// of a start that fails. Functions are bound with the types of their real
// declarations. The first failure is kept as a readable text; once it has
// failed, further binds do nothing.
#include <string>

namespace eng {

class SharedLibrary {
 public:
  // `failure` begins each error text ("Web requests are unavailable: "),
  // `package` is the Debian package to install when the file is missing and
  // `oldVersion` is added when a function is missing (" (too old a libcurl)").
  SharedLibrary(const char* file, std::string failure, const char* package, const char* oldVersion = "");

  bool ok() const { return handle_ && error_.empty(); }
  const std::string& error() const { return error_; }

  template <typename Fn>
  void Bind(Fn*& fn, const char* symbol) {
    if (!ok()) return;
    fn = reinterpret_cast<Fn*>(Find(symbol));
  }

  // Lets the library go again (after a failure: nothing of it stays in use).
  void Close();

 private:
  void* Find(const char* symbol);

  const char* file_;
  std::string failure_;
  const char* oldVersion_;
  std::string error_;
  void* handle_ = nullptr;
};

}  // namespace eng
