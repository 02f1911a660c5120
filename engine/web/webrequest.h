#pragma once
#include <coroutine>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/coroutine.h"

namespace eng {

struct WebRequestOptions {
  int connectTimeoutMs = 5000;
  int timeoutMs = 10000;  // the whole transfer
  int maxRedirects = 3;
  size_t maxBodyBytes = 64 * 1024;
  // Extra trust anchors (a PEM file) used instead of the system store; the
  // peer is always verified, this only says against what.
  std::string caFile;
};

namespace detail {
struct WebRequestState;
}

// An HTTPS GET. The transfer runs on the engine's network thread; the result
// becomes visible on the main thread at the start of a frame, so a routine
// that awaits it never blocks a frame and never sees a half-written answer:
//
//   auto req = eng::WebRequest::Get(url);
//   co_await req.SendWebRequest();
//   if (req.error().empty()) Use(req.text());
//
// Plain http is refused except to the loopback address (local test
// servers). The URL is never written to the log: it may carry account
// values. Error texts have the URL's query removed for the same reason.
class WebRequest {
 public:
  static WebRequest Get(const std::string& url);
  static WebRequest Get(const std::string& url, const WebRequestOptions& options);
  // A request that has already failed (for example: no endpoint configured).
  static WebRequest Failed(std::string error);
  // What Get(url) uses; the app sets it from the settings, tests shorten it.
  static WebRequestOptions& Defaults();

  WebRequest() = default;

  struct Awaiter {
    std::shared_ptr<detail::WebRequestState> state;
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
  };
  // Starts the transfer (once) and returns something to co_await.
  Awaiter SendWebRequest();
  // Starts the transfer without waiting.
  void Send();

  bool valid() const { return static_cast<bool>(state_); }
  bool isDone() const;
  // Empty when the request succeeded (a 2xx answer whose body fit the cap).
  const std::string& error() const;
  // The body as received (at most the cap; empty for a refused request).
  const std::string& text() const;
  long responseCode() const;
  // Stops a running transfer; the result will never arrive.
  void Dispose();

  // "scheme://host[:port]/path" of a URL, without user info or query: the
  // most of a URL that may be shown.
  static std::string Redacted(const std::string& url);
  // Requests whose transfer has not finished yet (tests, shutdown).
  static int InFlight();

 private:
  explicit WebRequest(std::shared_ptr<detail::WebRequestState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::WebRequestState> state_;
};

}  // namespace eng
