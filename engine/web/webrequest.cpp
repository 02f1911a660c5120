#include "engine/web/webrequest.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/web/curlapi.h"

namespace eng {
namespace detail {

struct WebRequestState {
  std::string url;
  WebRequestOptions options;
  std::atomic<bool> cancelled{false};
  // Main thread only.
  bool started = false;
  bool done = false;
  std::string error;
  std::string text;
  long code = 0;
  // Written by the network thread before it hands the state back.
  std::string resultError;
  std::string resultText;
  long resultCode = 0;
};

}  // namespace detail

namespace {

using detail::WebRequestState;

const std::string kEmpty;

std::string TooLarge(size_t cap) { return "Response body larger than " + std::to_string(cap) + " bytes"; }

struct ParsedUrl {
  std::string scheme, host, port, path;
  bool ok = false;
};

using web_detail::Curl;
using web_detail::CurlApi;

// libcurl once it is loaded: everything below a successful Send.
const CurlApi& Lib() { return *Curl(); }

// Needs libcurl loaded (see Curl()).
ParsedUrl Parse(const CurlApi& c, const std::string& url) {
  ParsedUrl p;
  CURLU* u = c.url();
  if (!u) return p;
  if (c.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    auto part = [&](CURLUPart what, std::string& out) {
      char* v = nullptr;
      if (c.url_get(u, what, &v, 0) == CURLUE_OK && v) out = v;
      c.free(v);
    };
    part(CURLUPART_SCHEME, p.scheme);
    part(CURLUPART_HOST, p.host);
    part(CURLUPART_PORT, p.port);
    part(CURLUPART_PATH, p.path);
    p.ok = !p.scheme.empty() && !p.host.empty();
  }
  c.url_cleanup(u);
  return p;
}

// Only an address written as 127.x.y.z counts: a name such as
// "127.example.com" is looked up like any other and may be anywhere.
bool IsLoopback(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  return host.rfind("127.", 0) == 0 && host.find_first_not_of("0123456789.") == std::string::npos;
}

// The address rule for the first URL and for every redirect: https, or
// plain http to this machine (local test servers). "" when allowed.
std::string Refusal(const ParsedUrl& p) {
  if (!p.ok) return "Malformed URL";
  if (p.scheme == "https" || (p.scheme == "http" && IsLoopback(p.host))) return {};
  return "Refused " + p.scheme + " URL: only https is allowed";
}

// Nothing of a URL's query (where account values travel) may reach an error
// text, and through it the log: not the query, and not any of its values
// wherever else they turn up (a redirect may put one into a host name).
// Values shorter than 4 characters ("type=1") are left: replacing every "1"
// would garble the text and such a value hides nothing.
std::string Scrub(std::string text, const std::string& url) {
  auto replaceAll = [&](const std::string& what, const std::string& with) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
  };
  replaceAll(url, WebRequest::Redacted(url));
  auto q = url.find('?');
  if (q == std::string::npos) return text;
  std::string query = url.substr(q + 1, url.find('#', q) - q - 1);
  replaceAll(query, "...");
  for (size_t start = 0; start <= query.size();) {
    size_t end = std::min(query.find('&', start), query.size());
    std::string pair = query.substr(start, end - start);
    std::string value = pair.substr(pair.find('=') == std::string::npos ? 0 : pair.find('=') + 1);
    if (value.size() >= 4) replaceAll(value, "...");
    start = end + 1;
  }
  return text;
}

struct Transfer {
  std::shared_ptr<WebRequestState> state;
  std::string url;  // where the transfer is now: the first URL or a redirect
  int redirects = 0;
  std::vector<std::string> visited;  // redirects, for scrubbing their queries too
  std::string refused;               // why a redirect was not followed
  CURL* easy = nullptr;
  std::string body;
  bool overflow = false;
  char errbuf[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t len = size * count;
  size_t cap = t->state->options.maxBodyBytes;
  if (t->body.size() + len > cap) {
    t->body.append(data, cap - t->body.size());
    t->overflow = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, len);
  return len;
}

// The one network thread: a curl multi handle drives every transfer at once,
// so a stalled server never holds up another request.
class Network {
 public:
  static Network& Get() {
    static Network n;
    return n;
  }

  // Only once libcurl is loaded (Send checks).
  void Start(std::shared_ptr<WebRequestState> s) {
    {
      std::lock_guard lock(mutex_);
      if (!multi_) multi_ = Lib().multi_init();
      incoming_.push_back(std::move(s));
      ++inFlight_;
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    Lib().multi_wakeup(multi_);
  }

  void Wake() {
    if (multi_) Lib().multi_wakeup(multi_);
  }

  std::deque<std::shared_ptr<WebRequestState>> TakeCompleted() {
    std::lock_guard lock(mutex_);
    std::deque<std::shared_ptr<WebRequestState>> out;
    out.swap(completed_);
    return out;
  }

  int inFlight() const { return inFlight_.load(); }

 private:
  Network() = default;
  ~Network() {
    if (!multi_) return;  // no request was ever made
    stop_ = true;
    Lib().multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    Lib().multi_cleanup(multi_);
  }

  void Run() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    while (!stop_) {
      std::deque<std::shared_ptr<WebRequestState>> fresh;
      {
        std::lock_guard lock(mutex_);
        fresh.swap(incoming_);
      }
      for (auto& s : fresh) {
        auto t = std::make_unique<Transfer>();
        t->state = std::move(s);
        t->easy = Lib().easy_init();
        if (!t->easy) {
          Finish(*t, "Cannot create request");
          continue;
        }
        Configure(*t);
        Lib().multi_add_handle(multi_, t->easy);
        active.emplace(t->easy, std::move(t));
      }
      for (auto it = active.begin(); it != active.end();) {
        if (it->second->state->cancelled) {
          Lib().multi_remove_handle(multi_, it->first);
          Lib().easy_cleanup(it->first);
          --inFlight_;
          it = active.erase(it);
        } else {
          ++it;
        }
      }
      int running = 0;
      Lib().multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = Lib().multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active.find(msg->easy_handle);
        if (it == active.end()) continue;
        Lib().multi_remove_handle(multi_, it->first);
        if (FollowRedirect(*it->second, msg->data.result)) {
          Lib().multi_add_handle(multi_, it->first);
          continue;
        }
        Complete(*it->second, msg->data.result);
        Lib().easy_cleanup(it->first);
        active.erase(it);
      }
      Lib().multi_poll(multi_, nullptr, 0, 200, nullptr);
    }
    for (auto& [easy, t] : active) {
      Lib().multi_remove_handle(multi_, easy);
      Lib().easy_cleanup(easy);
    }
  }

  // Points the handle at t.url, whose address has passed the rule.
  static void Aim(Transfer& t) {
    bool loopbackHttp = Parse(Lib(), t.url).scheme == "http";
    Lib().easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    Lib().easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, loopbackHttp ? "http" : "https");
  }

  static void Configure(Transfer& t) {
    const auto& o = t.state->options;
    CURL* e = t.easy;
    t.url = t.state->url;  // checked on the main thread
    Aim(t);
    Lib().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    Lib().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Redirects are followed here, not by curl, so each one meets the same
    // address rule as the first URL.
    Lib().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    Lib().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeoutMs));
    Lib().easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutMs));
    Lib().easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    // Peer and name verification are never switched off.
    Lib().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    Lib().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.empty()) Lib().easy_setopt(e, CURLOPT_CAINFO, o.caFile.c_str());
    Lib().easy_setopt(e, CURLOPT_USERAGENT, "Ricochet/" RICOCHET_VERSION);
    Lib().easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    Lib().easy_setopt(e, CURLOPT_WRITEDATA, &t);
    Lib().easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
  }

  // True when the answer was a redirect that the rule allows and the
  // transfer has been pointed at it; a refused one is recorded as the error.
  static bool FollowRedirect(Transfer& t, CURLcode rc) {
    char* next = nullptr;
    if (rc != CURLE_OK || Lib().easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) return false;
    if (t.redirects >= t.state->options.maxRedirects) {
      t.refused = "Too many redirects";
      return false;
    }
    std::string url = next;
    if (std::string why = Refusal(Parse(Lib(), url)); !why.empty()) {
      t.refused = why + " (a redirect)";
      t.visited.push_back(url);
      return false;
    }
    ++t.redirects;
    t.visited.push_back(url);
    t.url = std::move(url);
    t.body.clear();
    Aim(t);
    return true;
  }

  void Complete(Transfer& t, CURLcode rc) {
    long code = 0;
    Lib().easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    t.state->resultCode = code;
    std::string error;
    if (!t.refused.empty()) {
      error = t.refused;
    } else if (t.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
      error = TooLarge(t.state->options.maxBodyBytes);
    } else if (rc != CURLE_OK) {
      error = t.errbuf[0] ? std::string(t.errbuf) : std::string(Lib().easy_strerror(rc));
    } else if (code >= 400) {
      error = "HTTP error " + std::to_string(code);
    }
    t.state->resultText = t.refused.empty() ? std::move(t.body) : std::string();
    error = Scrub(std::move(error), t.state->url);
    for (const auto& url : t.visited) error = Scrub(std::move(error), url);
    Finish(t, std::move(error));
  }

  void Finish(Transfer& t, std::string error) {
    t.state->resultError = std::move(error);
    std::lock_guard lock(mutex_);
    completed_.push_back(t.state);
    --inFlight_;
  }

  std::mutex mutex_;
  std::deque<std::shared_ptr<WebRequestState>> incoming_;
  std::deque<std::shared_ptr<WebRequestState>> completed_;
  std::atomic<int> inFlight_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  CURLM* multi_ = nullptr;
};

// Publishes finished transfers to the main thread once per frame, before
// Update, so the routines waiting on them resume in the same frame.
class WebPump : public Subsystem {
 public:
  void BeforeUpdate() override {
    for (auto& s : Network::Get().TakeCompleted()) {
      if (s->cancelled) continue;
      s->error = std::move(s->resultError);
      s->text = std::move(s->resultText);
      s->code = s->resultCode;
      s->done = true;
    }
  }
};

void EnsurePump() {
  Runtime& rt = Runtime::Get();
  if (!rt.FindSubsystem<WebPump>()) rt.AddSubsystem(std::make_shared<WebPump>());
}

void FailNow(WebRequestState& s, std::string error) {
  s.started = true;
  s.done = true;
  s.error = std::move(error);
}

}  // namespace

WebRequestOptions& WebRequest::Defaults() {
  static WebRequestOptions o;
  return o;
}

WebRequest WebRequest::Get(const std::string& url) { return Get(url, Defaults()); }

WebRequest WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
  auto s = std::make_shared<WebRequestState>();
  s->url = url;
  s->options = options;
  return WebRequest(std::move(s));
}

WebRequest WebRequest::Failed(std::string error) {
  auto s = std::make_shared<WebRequestState>();
  FailNow(*s, std::move(error));
  return WebRequest(std::move(s));
}

void WebRequest::Send() {
  if (!state_ || state_->started) return;
  state_->started = true;
  std::string unavailable;
  const CurlApi* curl = Curl(&unavailable);
  if (!curl) return FailNow(*state_, unavailable);
  if (std::string why = Refusal(Parse(*curl, state_->url)); !why.empty()) return FailNow(*state_, why);
  EnsurePump();
  Network::Get().Start(state_);
}

WebRequest::Awaiter WebRequest::SendWebRequest() {
  Send();
  return Awaiter{state_};
}

bool WebRequest::Awaiter::await_ready() const noexcept { return !state || state->done; }

void WebRequest::Awaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto& w = h.promise().state->wait;
  w = detail::RoutineWait{};
  w.kind = detail::RoutineWait::Kind::Until;
  w.predicate = [s = state] { return s->done; };
}

bool WebRequest::isDone() const { return state_ && state_->done; }
const std::string& WebRequest::error() const { return state_ ? state_->error : kEmpty; }
const std::string& WebRequest::text() const { return state_ ? state_->text : kEmpty; }
long WebRequest::responseCode() const { return state_ ? state_->code : 0; }

void WebRequest::Dispose() {
  if (!state_) return;
  if (state_->started && !state_->done) {
    state_->cancelled = true;
    Network::Get().Wake();
  }
  state_.reset();
}

std::string WebRequest::Redacted(const std::string& url) {
  const CurlApi* curl = Curl();
  if (!curl) return url.substr(0, url.find_first_of("?#"));  // the query is what must not show
  ParsedUrl p = Parse(*curl, url);
  if (!p.ok) return "(malformed URL)";
  std::string out = p.scheme + "://" + p.host;
  if (!p.port.empty()) out += ":" + p.port;
  return out + p.path;
}

int WebRequest::InFlight() { return Network::Get().inFlight(); }

}  // namespace eng
