/*
 * Drives web requests against servers on the loopback address and checks what the caller gets
 * back: body, error text and the moment of completion. A test sends a request and then steps
 * frames until it reports done, because network results are published while frames run. The
 * fixture supplies the harness and short timeouts, and tests that need a server start their own,
 * so routes and recorded targets are not shared between them. Requests refused for their URL are
 * expected to be done straight after Send, without a frame. The last test swaps the curl library
 * and therefore runs in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/testing/harness.h"
#include "engine/web/curlapi.h"
#include "engine/web/webrequest.h"
#include "tests/engine/web_testserver.h"

namespace {

using webtest::HttpServer;

struct WebTest : ::testing::Test {
  eng::testing::Harness h;
  eng::WebRequestOptions fast;
  WebTest() {
    fast.connectTimeoutMs = 1000;
    // Short enough that the stalled route fails in under half a second. Tests that must outlast it
    // copy these options and raise the value.
    fast.timeoutMs = 400;
  }
  // Sends and steps frames until the result has been published.
  eng::WebRequest Fetch(const std::string& url, const eng::WebRequestOptions& o) {
    auto req = eng::WebRequest::Get(url, o);
    req.Send();
    // StepUntil looks at the condition before stepping, so a request already finished by Send
    // costs no frame. EXPECT is used because ASSERT cannot return from a function that has a
    // result.
    EXPECT_TRUE(webtest::StepUntil([&] { h.Step(); }, [&] { return req.isDone(); }));
    return req;
  }
};

// A behaviour whose routine awaits a request, to see the routine side.
struct Awaiting : eng::Behaviour {
  ENG_COMPONENT(Awaiting)
 public:
  std::string url;
  eng::WebRequestOptions options;
  bool resumed = false;
  // Starts at -1 so that a routine which never resumed cannot satisfy the check for frame 1 or
  // later.
  int64_t resumedFrame = -1;
  std::string body, error;
  eng::Routine Run() {
    auto req = eng::WebRequest::Get(url, options);
    co_await req.SendWebRequest();
    resumed = true;
    resumedFrame = eng::Runtime::Get().frameIndex();
    body = req.text();
    error = req.error();
  }
};

TEST_F(WebTest, AnswerReachesTheAwaitingRoutineOnTheMainThreadAtAFrame) {
  HttpServer server;
  server.Json("/hello", R"({"ok":true})");
  auto* a = eng::GameObject::Create("net")->AddComponent<Awaiting>();
  // Both fields must be set before the routine runs, since Run builds its request from them.
  a->url = server.base() + "/hello";
  a->options = fast;
  a->StartCoroutine(a->Run());
  // Starting never completes the request inside the calling frame.
  EXPECT_FALSE(a->resumed);
  ASSERT_TRUE(webtest::StepUntil([&] { h.Step(); }, [&] { return a->resumed; }));
  EXPECT_EQ(a->body, R"({"ok":true})");
  EXPECT_EQ(a->error, "");
  EXPECT_GE(a->resumedFrame, 1);
}

TEST_F(WebTest, FailuresGiveAnErrorText) {
  HttpServer server;
  HttpServer::Answer stall;
  stall.kind = HttpServer::Answer::Kind::Stall;
  server.Route("/stall", stall);
  server.Json("/broken", "oops", 500);
  HttpServer::Answer loop;
  loop.kind = HttpServer::Answer::Kind::Redirect;
  // The route points at itself, so the client keeps following until it reaches its redirect limit.
  loop.location = "/loop";
  server.Route("/loop", loop);

  // The cases cover four different ends: no answer within 400 ms, an error status that still
  // carries a body, a path with no route, which the server answers with 404, and an endless
  // redirect.
  struct Case {
    std::string path;
    std::string errorFragment;
  } cases[] = {
      {"/stall", "timed out"},
      {"/broken", "HTTP error 500"},
      {"/missing", "HTTP error 404"},
      {"/loop", "redirects"},
  };
  for (const auto& c : cases) {
    auto req = Fetch(server.base() + c.path, fast);
    EXPECT_NE(req.error().find(c.errorFragment), std::string::npos) << c.path << ": " << req.error();
  }
}

TEST_F(WebTest, BodyIsCappedWhetherOrNotTheServerAnnouncesItsLength) {
  HttpServer server;
  // This answer has no Content-Length, so the limit can only be noticed by counting the bytes that
  // arrive.
  HttpServer::Answer endless;
  endless.kind = HttpServer::Answer::Kind::Endless;
  server.Route("/endless", endless);
  HttpServer::Answer big;
  big.body = std::string(200, 'y');
  // Only 200 bytes are really sent, far below the limit, so the size error must come from the
  // announced length.
  big.claimedLength = 10'000'000;
  server.Route("/announced", big);

  eng::WebRequestOptions o = fast;
  // Leaves time to receive 64 KiB, so that the size limit ends the request and not the timeout.
  o.timeoutMs = 3000;
  auto endlessReq = Fetch(server.base() + "/endless", o);
  EXPECT_EQ(endlessReq.error(), "Response body larger than 65536 bytes");
  // What arrived before the limit is kept, cut at exactly 65536 bytes.
  EXPECT_EQ(endlessReq.text().size(), 65536u);

  auto announced = Fetch(server.base() + "/announced", o);
  EXPECT_EQ(announced.error(), "Response body larger than 65536 bytes");
}

TEST_F(WebTest, OnlyHttpsLeavesTheMachine) {
  // The host 127.example.com starts like a loopback address but is an ordinary name, so comparing
  // prefixes would wrongly let it pass. The ftp case shows that the loopback exception covers http
  // alone.
  struct Case {
    const char* url;
    const char* error;
  } cases[] = {
      {"http://example.com/getIp", "Refused http URL: only https is allowed"},
      {"ftp://127.0.0.1/x", "Refused ftp URL: only https is allowed"},
      {"http://127.example.com/getIp", "Refused http URL: only https is allowed"},
      {"not a url", "Malformed URL"},
  };
  for (const auto& c : cases) {
    auto req = eng::WebRequest::Get(c.url, fast);
    req.Send();
    // Refused on the spot: nothing is sent anywhere.
    EXPECT_TRUE(req.isDone()) << c.url;
    EXPECT_EQ(req.error(), c.error) << c.url;
  }
}

// A loopback test server is allowed plain http; where it redirects to is
// held to the same rule as any first URL, and no account value from the
// query comes back in the error, not even inside a host name.
TEST_F(WebTest, RedirectsMeetTheAddressRuleAndLeakNoQueryValue) {
  HttpServer server;
  server.Json("/hello", R"({"ok":true})");
  auto redirect = [&](const std::string& path, const std::string& to) {
    HttpServer::Answer a;
    a.kind = HttpServer::Answer::Kind::Redirect;
    a.location = to;
    server.Route(path, a);
  };
  redirect("/local", "/hello");
  // The first label of the host repeats the id sent in the query below, so an error that quoted
  // the redirect's host would reveal the value just as one quoting the query would.
  redirect("/away", "http://98765432.example.com/getIp?key=13572468");
  redirect("/ftp", "ftp://127.0.0.1/x");

  // The relative Location is resolved against the test server, and the server drops the query
  // before it looks up the route.
  auto local = Fetch(server.base() + "/local?id=98765432", fast);
  EXPECT_EQ(local.error(), "");
  EXPECT_EQ(local.text(), R"({"ok":true})");
  for (const char* path : {"/away", "/ftp"}) {
    auto req = Fetch(server.base() + path + "?id=98765432&key=13572468&type=1", fast);
    EXPECT_NE(req.error().find("only https is allowed (a redirect)"), std::string::npos) << req.error();
    EXPECT_EQ(req.error().find("98765432"), std::string::npos) << req.error();
    EXPECT_EQ(req.error().find("13572468"), std::string::npos) << req.error();
    EXPECT_EQ(req.text(), "");
  }
  // An https target passes the address rule, so this request fails later: names under .invalid
  // never resolve. The look-up error is another place where the host could be quoted.
  redirect("/tls", "https://98765432.invalid/");
  auto tls = Fetch(server.base() + "/tls?id=98765432", fast);
  EXPECT_NE(tls.error(), "");
  EXPECT_EQ(tls.error().find("98765432"), std::string::npos) << tls.error();
}

TEST_F(WebTest, CertificatesAreVerifiedAgainstTheConfiguredTrust) {
  webtest::TlsServer tls;
  if (!tls.ok()) GTEST_SKIP() << "openssl s_server is not available";
  tls.Serve("stamp", R"({"code":1,"msg":1718000000})");

  eng::WebRequestOptions trusting = fast;
  trusting.timeoutMs = 3000;
  trusting.caFile = tls.caFile();
  auto good = Fetch(tls.base() + "/stamp", trusting);
  EXPECT_EQ(good.error(), "");
  EXPECT_EQ(good.text(), R"({"code":1,"msg":1718000000})");

  eng::WebRequestOptions systemStore = trusting;
  // Only the trust setting differs from the request that succeeded, so the refusal cannot come
  // from the server or the timeout.
  systemStore.caFile.clear();
  auto refused = Fetch(tls.base() + "/stamp", systemStore);
  EXPECT_NE(refused.error().find("certificate"), std::string::npos) << refused.error();
  EXPECT_EQ(refused.text(), "");
}

TEST_F(WebTest, DisposedRequestNeverCompletes) {
  HttpServer server;
  HttpServer::Answer stall;
  stall.kind = HttpServer::Answer::Kind::Stall;
  server.Route("/stall", stall);
  eng::WebRequestOptions o = fast;
  // Longer than the 2 seconds allowed below for the request to leave, so a timeout cannot be
  // mistaken for the effect of Dispose.
  o.timeoutMs = 5000;
  auto req = eng::WebRequest::Get(server.base() + "/stall", o);
  auto copy = req;
  req.Send();
  // Waits until the server has read the request, so that Dispose meets one that is really under
  // way.
  ASSERT_TRUE(webtest::StepUntil([&] { h.Step(); }, [&] { return server.targets().size() == 1; }));
  req.Dispose();
  EXPECT_TRUE(webtest::StepUntil([&] { h.Step(); }, [] { return eng::WebRequest::InFlight() == 0; }, 2));
  // A few more frames give a late completion the chance to show itself.
  h.Step(3);
  EXPECT_FALSE(copy.isDone());
}

TEST(WebRedaction, ShownUrlsLoseUserInfoAndQuery) {
  EXPECT_EQ(eng::WebRequest::Redacted("https://me:pw@time.example:8443/api/time/getapi.php?id=11112222&key=33334444&type=1"),
            "https://time.example:8443/api/time/getapi.php");
  EXPECT_EQ(eng::WebRequest::Redacted("::"), "(malformed URL)");
}

}  // namespace

namespace {

// A machine without libcurl: every request fails with a clear error, the
// routine waiting on it resumes, and nothing crashes. Run in a fresh process,
// since the library is loaded once per run.
TEST(WebWithoutCurl, EveryRequestFailsWithAClearError) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The loop is bounded at five frames, so a routine that never resumes fails the check instead of
  // hanging. The second request must be done directly after Send with the same text, while the log
  // holds that text once for both failures.
  EXPECT_EXIT(
      {
        eng::web_detail::UseCurlLibraryForTesting("libricochet-test-no-such-curl.so.4");
        eng::testing::Harness h;
        auto* a = eng::GameObject::Create("net")->AddComponent<Awaiting>();
        a->url = "https://example.invalid/config";
        a->StartCoroutine(a->Run());
        for (int i = 0; i < 5 && !a->resumed; ++i) h.Step();
        auto again = eng::WebRequest::Get("https://example.invalid/other");
        again.Send();
        bool clear = a->resumed && a->body.empty() && a->error.find("libricochet-test-no-such-curl.so.4") != std::string::npos &&
                     a->error.find("install libcurl4") != std::string::npos && again.isDone() && again.error() == a->error &&
                     h.log.Count(a->error) == 1 && eng::WebRequest::InFlight() == 0;
        std::fprintf(stderr, "error: %s\n", a->error.c_str());
        std::exit(clear ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "could not be loaded");
}

}  // namespace
