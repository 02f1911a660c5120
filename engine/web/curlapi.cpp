#include "engine/web/curlapi.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/debug.h"

namespace eng::web_detail {

namespace {

const char*& LibraryName() {
  static const char* name = kCurlLibrary;
  return name;
}

struct Loaded {
  CurlApi api;
  bool ok = false;
  std::string error;
};

Loaded Load() {
  Loaded out;
  const char* name = LibraryName();
  void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* e = dlerror();
    out.error = std::string("Web requests are unavailable: ") + name + " could not be loaded (" + (e ? e : "unknown error") +
                "); install libcurl4";
    return out;
  }
  bool ok = true;
  auto get = [&](auto& fn, const char* symbol) {
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, symbol));
    if (!fn && ok) {
      ok = false;
      out.error = std::string("Web requests are unavailable: ") + name + " has no " + symbol + " (too old a libcurl)";
    }
  };
  CurlApi& a = out.api;
  get(a.url, "curl_url");
  get(a.url_set, "curl_url_set");
  get(a.url_get, "curl_url_get");
  get(a.url_cleanup, "curl_url_cleanup");
  get(a.free, "curl_free");
  get(a.global_init, "curl_global_init");
  get(a.multi_init, "curl_multi_init");
  get(a.multi_wakeup, "curl_multi_wakeup");
  get(a.multi_cleanup, "curl_multi_cleanup");
  get(a.multi_add_handle, "curl_multi_add_handle");
  get(a.multi_remove_handle, "curl_multi_remove_handle");
  get(a.multi_perform, "curl_multi_perform");
  get(a.multi_info_read, "curl_multi_info_read");
  get(a.multi_poll, "curl_multi_poll");
  get(a.easy_init, "curl_easy_init");
  get(a.easy_cleanup, "curl_easy_cleanup");
  get(a.easy_setopt, "curl_easy_setopt");
  get(a.easy_getinfo, "curl_easy_getinfo");
  get(a.easy_strerror, "curl_easy_strerror");
  if (!ok) {
    dlclose(handle);
    return out;
  }
  out.ok = a.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!out.ok) out.error = "Web requests are unavailable: libcurl failed to start";
  return out;  // the library stays loaded for the rest of the run
}

}  // namespace

const CurlApi* Curl(std::string* why) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] {
    loaded = Load();
    if (!loaded.ok) Debug::LogError(loaded.error);
  });
  if (!loaded.ok && why) *why = loaded.error;
  return loaded.ok ? &loaded.api : nullptr;
}

void UseCurlLibraryForTesting(const char* soname) { LibraryName() = soname; }

}  // namespace eng::web_detail
