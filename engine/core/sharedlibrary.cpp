/*
 * Opens a library with dlopen and looks up its functions, turning a failure into text that makes
 * ok() false and so stops further binds.
 */
#include "engine/core/sharedlibrary.h"

#include <dlfcn.h>

#include <utility>

namespace eng {

SharedLibrary::SharedLibrary(const char* file, std::string failure, const char* package, const char* oldVersion)
    : file_(file), failure_(std::move(failure)), oldVersion_(oldVersion) {
  // RTLD_NOW resolves undefined symbols here, so an incomplete library fails at opening and not at
  // a later call.
  handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return;
  const char* e = dlerror();
  error_ = failure_ + file + " could not be loaded (" + (e ? e : "unknown error") + "); install " + package;
}

void* SharedLibrary::Find(const char* symbol) {
  void* found = dlsym(handle_, symbol);
  if (!found) error_ = failure_ + file_ + " has no " + symbol + oldVersion_;
  return found;
}

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace eng
