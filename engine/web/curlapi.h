#pragma once
// Private to engine/web: libcurl, loaded the first time a web request is
// made rather than at start-up. It brings two dozen libraries of its own
// that headless runs and tools never need. Without it on the machine every
// request fails with a clear error.
#include <curl/curl.h>

#include <string>

namespace eng::web_detail {

// The library file asked for; Debian's libcurl4 package provides it.
inline constexpr const char* kCurlLibrary = "libcurl.so.4";

struct CurlApi {
  CURLU* (*url)() = nullptr;
  CURLUcode (*url_set)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
  CURLUcode (*url_get)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
  void (*url_cleanup)(CURLU*) = nullptr;
  void (*free)(void*) = nullptr;
  CURLcode (*global_init)(long) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
};

// The loaded library, or null when it cannot be loaded (then `why` says so;
// the failure is logged once). Loads on the first call; thread-safe.
const CurlApi* Curl(std::string* why = nullptr);

// Tests: the library file to load instead (before the first Curl() call).
void UseCurlLibraryForTesting(const char* soname);

}  // namespace eng::web_detail
