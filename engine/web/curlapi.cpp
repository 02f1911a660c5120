/*
 * Loads libcurl once and hands out a table of its functions. The first Curl call runs Load, which
 * binds the entry points and starts the library; later calls reuse that result, success or
 * failure. Callers get either a complete table or null.
 */
#include "engine/web/curlapi.h"

#include <mutex>

#include "engine/core/debug.h"
#include "engine/core/sharedlibrary.h"

namespace eng::web_detail {

namespace {

// Returned by reference so the name can be replaced before loading. Only the pointer is kept, so
// the string must live until the first Curl call.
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
  SharedLibrary lib(LibraryName(), "Web requests are unavailable: ", "libcurl4", " (too old a libcurl)");
  CurlApi& a = out.api;
  lib.Bind(a.url, "curl_url");
  lib.Bind(a.url_set, "curl_url_set");
  lib.Bind(a.url_get, "curl_url_get");
  lib.Bind(a.url_cleanup, "curl_url_cleanup");
  lib.Bind(a.free, "curl_free");
  lib.Bind(a.global_init, "curl_global_init");
  lib.Bind(a.multi_init, "curl_multi_init");
  lib.Bind(a.multi_wakeup, "curl_multi_wakeup");
  lib.Bind(a.multi_cleanup, "curl_multi_cleanup");
  lib.Bind(a.multi_add_handle, "curl_multi_add_handle");
  lib.Bind(a.multi_remove_handle, "curl_multi_remove_handle");
  lib.Bind(a.multi_perform, "curl_multi_perform");
  lib.Bind(a.multi_info_read, "curl_multi_info_read");
  lib.Bind(a.multi_poll, "curl_multi_poll");
  lib.Bind(a.easy_init, "curl_easy_init");
  lib.Bind(a.easy_cleanup, "curl_easy_cleanup");
  lib.Bind(a.easy_setopt, "curl_easy_setopt");
  lib.Bind(a.easy_getinfo, "curl_easy_getinfo");
  lib.Bind(a.easy_strerror, "curl_easy_strerror");
  if (!lib.ok()) {
    out.error = lib.error();
    // The bound pointers must not be used after this; ok stays false, so Curl never hands them
    // out.
    lib.Close();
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
  // Threads arriving during the first load wait here until it ends. A failure is not retried.
  std::call_once(once, [] {
    loaded = Load();
    if (!loaded.ok) Debug::LogError(loaded.error);
  });
  // On success the caller's string is left untouched.
  if (!loaded.ok && why) *why = loaded.error;
  return loaded.ok ? &loaded.api : nullptr;
}

void UseCurlLibraryForTesting(const char* soname) { LibraryName() = soname; }

}  // namespace eng::web_detail
