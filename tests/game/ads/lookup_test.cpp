/*
 * Exercises the two network look-ups behind the ad gate, region and Beijing time, against a local
 * test server. A decision starts the look-up it needs and returns at once with the restrictive
 * answer; stepping the harness delivers the reply, and a later decision uses it. Successful
 * answers are kept, while failed ones leave the gate closed and let the next decision ask again.
 * The last tests pass time answers straight to the parser and check the limits of dates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/prefs/settings.h"
#include "engine/web/webrequest.h"
#include "tests/engine/web_testserver.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using webtest::HttpServer;

// The look-up refuses account values containing anything but digits, so both have to stay numeric.
constexpr const char* kId = "12345678";
constexpr const char* kKey = "87654321";

struct LookupTest : adstest::AdsTest {
  HttpServer server;

  LookupTest() {
    // Short limits let the tests with a stalled server finish quickly.
    eng::Settings::SetInt("web.timeoutMs", 400);
    eng::Settings::SetInt("web.connectTimeoutMs", 400);
    Debugger::debugMode = true;
  }

  void RegionRules() {
    ADCensor(0, false, ADCensor::Area);
    eng::Settings::SetString("ads.regionEndpoint", server.base());
  }
  void TimeRules() {
    // With a block stamp of 1000, the unset clock at 0 is blocked and a real network time passes.
    ADCensor(1000, true, ADCensor::TimeStemp);
    // The trailing slash is deliberate: the request target is later expected to hold a single
    // slash at the join.
    eng::Settings::SetString("ads.timeEndpoint", server.base() + "/");
    eng::Settings::SetString("ads.timeId", kId);
    eng::Settings::SetString("ads.timeKey", kKey);
  }
  // Steps until the server has seen `requests` requests and all of them are answered.
  void Settle(size_t requests) {
    // Both conditions are needed, since nothing is in flight before a request has gone out. The
    // server's list grows over the whole test, so callers pass a running total and not the number
    // of new requests.
    ASSERT_TRUE(webtest::StepUntil([&] { h.Step(); },
                                   [&] { return server.targets().size() >= requests && eng::WebRequest::InFlight() == 0; }));
    // Extra steps let the game side act on the finished request.
    h.Step(2);
  }
};

// Each case first decides with the region unknown, then again after the reply. An unusable reply
// keeps the restriction, whatever its kind: broken JSON, no data, null data or an HTTP error.
TEST_F(LookupTest, RegionAnswersDecideTheAreaRule) {
  struct Case {
    const char* body;
    int status;
    bool answered;
    bool restricted;
    const char* logged;
  } cases[] = {
      {R"({"code":0,"data":{"country":"中国","province":"广东省","city":"深圳市","ip":"1.2.3.4","server_time":5}})", 200,
       true, true, "City:深圳市"},
      {R"({"code":0,"data":{"province":"云南省","city":"昆明市"}})", 200, true, false, "Province:云南省"},
      {R"({"code":0,"data":{"province":"北京市","city":""}})", 200, true, true, "Province:北京市"},
      {R"({"code":0,"data":{"province":"重庆市","city":"重庆市"},"extra":[1,2]})", 200, true, true, "City:重庆市"},
      {R"({"code":0,"data":{"city":"深圳)", 200, false, true, "Failed to get city address: the answer is not a JSON object"},
      {R"({"code":0})", 200, false, true, "The region answer has no data; the region stays unknown"},
      {R"({"code":0,"data":null})", 200, false, true, "The region answer has no data"},
      {"busy", 503, false, true, "Failed to get city address: HTTP error 503"},
  };
  // Running total of requests: the four answered cases add one each and the four failed ones two
  // each, ending at 12.
  size_t sent = 0;
  for (const auto& c : cases) {
    ResetAds();
    Debugger::debugMode = true;
    RegionRules();
    server.Json("/getIp", c.body, c.status);
    h.log.Clear();
    EXPECT_FALSE(ADCensor::CanShowCustom(true)) << "unknown region counts as restricted";
    Settle(++sent);
    EXPECT_EQ(ADCensor::gotAreaInfo, c.answered) << c.body;
    EXPECT_EQ(ADCensor::InRestrictArea(), c.restricted) << c.body;
    EXPECT_TRUE(h.log.Contains(c.logged)) << c.body;
    // For a failed case this decision also sends the second request, which the else branch below
    // waits for.
    EXPECT_EQ(ADCensor::CanShowCustom(true), !c.restricted) << c.body;
    if (c.answered) {
      Settle(sent);
      EXPECT_EQ(server.targets().size(), sent) << "an answered region is never asked again";
    } else {
      Settle(++sent);
    }
  }
  EXPECT_EQ(server.targets().front(), "/getIp");
}

// A missing endpoint is reported inside the decision itself, with no step in between. A stalled
// server is reported once the timeout has passed, and the region stays restricted in both cases.
TEST_F(LookupTest, RegionLookupFailsAtOnceWithoutEndpointAndOnAStall) {
  ADCensor(0, false, ADCensor::Area);
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
  EXPECT_TRUE(h.log.Contains(
      "Failed to get city address: the region look-up endpoint is not set (setting \"ads.regionEndpoint\")"));

  HttpServer::Answer stall;
  stall.kind = HttpServer::Answer::Kind::Stall;
  server.Route("/getIp", stall);
  RegionRules();
  h.log.Clear();
  ADCensor::CanShowCustom(true);
  Settle(1);
  EXPECT_TRUE(h.log.Contains("Failed to get city address: Operation timed out")) << h.log.texts().back();
  EXPECT_FALSE(ADCensor::gotAreaInfo);
  EXPECT_TRUE(ADCensor::InRestrictArea());
}

// Every decision asks for the region until it is known; against a stalled
// server only one request may be out at a time, and the next decision after
// it ends asks again.
TEST_F(LookupTest, RegionIsAskedOneRequestAtATime) {
  HttpServer::Answer stall;
  stall.kind = HttpServer::Answer::Kind::Stall;
  server.Route("/getIp", stall);
  RegionRules();
  // These steps have to fit within the 400 ms timeout. Once the first request had ended, another
  // decision in the loop would send a second one and break the count below.
  for (int i = 0; i < 20; ++i) {
    ADCensor::CanShowCustom(true);
    h.Step();
    EXPECT_LE(eng::WebRequest::InFlight(), 1);
  }
  Settle(1);
  EXPECT_EQ(server.targets().size(), 1u);
  // Cleared on failure too, otherwise the region would not be asked for again.
  EXPECT_FALSE(ADCensor::regionRequesting);
  ADCensor::CanShowCustom(true);
  Settle(2);
  EXPECT_EQ(server.targets().size(), 2u);
}

// One reply starts the clock, which then counts on with game time and needs no further request.
TEST_F(LookupTest, NetworkTimeStartsTheClockAndCountsOnEverySecond) {
  TimeRules();
  server.Json("/api/time/getapi.php", R"({"code":1,"msg":1718000000})");
  EXPECT_FALSE(ADCensor::CanShowCustom(true));  // no time yet: restricted
  EXPECT_TRUE(ADCensor::timeRequesting);
  ADCensor::CanShowCustom(true);  // one request in flight at a time
  Settle(1);
  ASSERT_TRUE(ADCensor::gotRealTime);
  EXPECT_FALSE(ADCensor::timeRequesting);
  EXPECT_TRUE(h.log.Contains("北京时间: 1718000000"));
  EXPECT_EQ(server.targets().size(), 1u);
  EXPECT_EQ(server.targets()[0], std::string("/api/time/getapi.php?id=") + kId + "&key=" + kKey + "&type=1");
  // A lower bound and not an exact value is checked, because the steps taken while settling may
  // already have advanced the clock.
  int64_t first = ADCensor::bjNow();
  EXPECT_GE(first, 1718000001);  // counted once at once
  h.Advance(3);
  EXPECT_EQ(ADCensor::bjNow(), first + 3);
  EXPECT_TRUE(ADCensor::CanShowCustom(true));
  Settle(1);
  EXPECT_EQ(server.targets().size(), 1u) << "the clock runs on without asking again";
}

// A stamp of 0 means the service was called too often. It must not be stored as a time, and the
// request flag must be released so the next decision can try again.
TEST_F(LookupTest, ZeroStampMeansAskAgainOnTheNextDecision) {
  TimeRules();
  server.Json("/api/time/getapi.php", R"({"code":0,"msg":0})");
  ADCensor::CanShowCustom(true);
  Settle(1);
  EXPECT_TRUE(h.log.Contains("时间api调用频次过快，请间隔一分钟再试: 0"));
  EXPECT_FALSE(ADCensor::gotRealTime);
  EXPECT_FALSE(ADCensor::timeRequesting);
  EXPECT_FALSE(ADCensor::CanShowCustom(true));
  Settle(2);
  EXPECT_EQ(server.targets().size(), 2u);
}

TEST_F(LookupTest, NetworkTimeOverTrustedTls) {
  webtest::TlsServer tls;
  if (!tls.ok()) GTEST_SKIP() << "openssl s_server is not available";
  // s_server answers with the file named like the request target.
  std::string target = std::string("api/time/getapi.php?id=") + kId + "&key=" + kKey + "&type=1";
  // The server looks for its answer files beside the CA file, so the path of the request target is
  // rebuilt there.
  std::filesystem::create_directories(std::filesystem::path(tls.caFile()).parent_path() / "api/time");
  tls.Serve(target, R"({"code":1,"msg":1734606001})");
  TimeRules();
  // Set after TimeRules, which points the endpoint at the plain HTTP server.
  eng::Settings::SetString("ads.timeEndpoint", tls.base());
  eng::Settings::SetString("web.caFile", tls.caFile());
  eng::Settings::SetInt("web.timeoutMs", 3000);
  ADCensor::CanShowCustom(true);
  // Waits on the request flag because Settle counts requests seen by the other server.
  ASSERT_TRUE(webtest::StepUntil([&] { h.Step(); }, [] { return !ADCensor::timeRequesting; }));
  EXPECT_TRUE(ADCensor::gotRealTime) << (h.log.texts().empty() ? "" : h.log.texts().back());
  EXPECT_GE(ADCensor::bjNow(), 1734606001);
}

// Runs through failing and successful answers and then searches the whole log for the account id
// and key, which travel in the query string.
TEST_F(LookupTest, AccountValuesNeverReachTheLog) {
  TimeRules();
  HttpServer::Answer stall;
  stall.kind = HttpServer::Answer::Kind::Stall;
  // The successful answer comes last: once the time is known no more requests are sent, and a
  // further wait for one would fail.
  const std::vector<std::function<void()>> answers{
      [&] { server.Route("/api/time/getapi.php", stall); },
      [&] { server.Json("/api/time/getapi.php", "denied", 403); },
      [&] { server.Json("/api/time/getapi.php", "not json"); },
      [&] { server.Json("/api/time/getapi.php", R"({"code":0,"msg":0})"); },
      [&] { server.Json("/api/time/getapi.php", R"({"code":1,"msg":1718000000})"); },
  };
  size_t sent = 0;
  for (const auto& answer : answers) {
    answer();
    ADCensor::CanShowCustom(true);
    Settle(++sent);
  }
  // Wrong endpoints fail before sending; their texts carry no values either.
  for (const char* endpoint : {"http://time.example", "https://127.0.0.1:1", "::"}) {
    ResetAds();
    Debugger::debugMode = true;
    TimeRules();
    eng::Settings::SetString("ads.timeEndpoint", endpoint);
    ADCensor::CanShowCustom(true);
    // These endpoints never reach the test server, so the end of the attempt is read from the
    // flag.
    ASSERT_TRUE(webtest::StepUntil([&] { h.Step(); }, [] { return !ADCensor::timeRequesting; }));
  }
  EXPECT_TRUE(ADCensor::gotRealTime || h.log.Contains("北京时间"));
  // Makes sure failures were logged at all, so the search below has something to look through.
  EXPECT_TRUE(h.log.Contains("Error: "));
  for (const auto& line : h.log.lines()) {
    EXPECT_EQ(line.text.find(kId), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
  }
}

TEST_F(LookupTest, AccountValuesMustBeDigits) {
  TimeRules();
  // Placed in a query string unescaped, this value would add a second type parameter. It is
  // refused before any request is sent.
  eng::Settings::SetString("ads.timeKey", "1&type=2");
  ADCensor::CanShowCustom(true);
  EXPECT_TRUE(h.log.Contains("Error: the network-time account values must be digits"));
  EXPECT_TRUE(server.targets().empty());
}

using TimeAnswer = adstest::AdsTest;

// A stamp is taken only when it is a time the clock can show; far stamps
// once overflowed the date arithmetic of every decision after them.
TEST_F(TimeAnswer, StampsOutsideTheYearsOfADateAreRefused) {
  // 253402300799 is the last second of 9999 in UTC and is still taken; one more is refused. The
  // extreme 64-bit values check that the range test comes before any date arithmetic that could
  // overflow.
  struct Case {
    const char* body;
    bool taken;
    const char* logged;
  } cases[] = {
      {R"({"code":1,"msg":1772416800})", true, "北京时间: 1772416800"},
      {R"({"code":1,"msg":253402300799})", true, "北京时间: 253402300799"},
      {R"({"code":1,"msg":253402300800})", false, "msg 253402300800 is not a time from 1970 to 9999"},
      {R"({"code":1,"msg":9223372036854775807})", false, "msg 9223372036854775807 is not a time"},
      {R"({"code":1,"msg":-1})", false, "msg -1 is not a time"},
      {R"({"code":1,"msg":-9223372036854775808})", false, "is not a time"},
      {R"({"code":0,"msg":0})", false, "时间api调用频次过快"},
  };
  for (const auto& c : cases) {
    ResetAds();
    // Puts three rules that read the clock in force, so a bad stamp would show up in the decision
    // that follows.
    ADCensor::adRestrict = ADCensor::TimeStemp | ADCensor::freeTime | ADCensor::WorkDay;
    h.log.Clear();
    Debugger::debugMode = true;
    ADCensor::TakeTimeAnswer(c.body);
    EXPECT_EQ(ADCensor::gotRealTime, c.taken) << c.body;
    EXPECT_TRUE(h.log.Contains(c.logged)) << c.body;
    // Every decision reads the clock, taken or not, and the clock runs on.
    ADCensor::CanShowCustom(true);
    ADCensor::IsWorkDay();
    h.Advance(1.5f);
    // After a refused answer the clock is still 0, even with 1.5 seconds gone by.
    EXPECT_EQ(ADCensor::bjNow() > 0, c.taken) << c.body;
  }
}

// Conversion clamps out-of-range stamps instead of overflowing. The lower end is the start of year
// 1 in UTC, which reads as 08:00 in Beijing time.
TEST_F(TimeAnswer, StampsBeyondTheYearsOfADateReadAsTheirEnds) {
  for (int64_t stamp : {std::numeric_limits<int64_t>::max(), int64_t{253402300799} + 1})
    EXPECT_EQ(ADCensor::GetDateTime(stamp).ToString(), ADCensor::GetDateTime(int64_t{253402300799}).ToString());
  for (int64_t stamp : {std::numeric_limits<int64_t>::min(), int64_t{-62135596800} - 1})
    EXPECT_EQ(ADCensor::GetDateTime(stamp).ToString(), "0001-01-01 08:00:00");
}

}  // namespace
