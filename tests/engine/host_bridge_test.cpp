/*
 * Checks the bridge between game code and its host: calls go out by method name, and answers come
 * back as messages to a named game object at the next frame. A recording host shows what was
 * called; the desktop host is tested for menu answers, page opening, and simulated ads with their
 * reward reports. Listener objects stand at the receiving end, so a test has to step the harness
 * before it looks for an answer. The last test starts a real process and changes PATH for a while.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/gameobject.h"
#include "engine/host/desktophost.h"
#include "engine/host/hostbridge.h"
#include "engine/host/recordinghost.h"
#include "engine/reflection/typeregistry.h"
#include "engine/testing/harness.h"
#include "tests/engine/web_testserver.h"

namespace {

// Stands in for the game objects the host answers: counts the reports and
// keeps the last text answer.
struct HostListener : eng::Behaviour {
  ENG_COMPONENT(HostListener)
 public:
  int reports = 0;
  // Differs from the answers used in these tests, so a missing answer can be told from a real one.
  std::string answer = "<none>";
  void Video_CallBack() { ++reports; }
  void Answer(const std::string& v) { answer = v; }
};

// Messages are matched by the strings given here, not by the C++ names: setValue runs Answer.
ENG_REGISTER(Tests, "", HostListener, eng::Behaviour) {
  t.Method("Video_CallBack", &HostListener::Video_CallBack).Method("setValue", &HostListener::Answer);
}

// The name serves as the address: the bridge delivers to the object that bears it.
HostListener* Listener(const char* name) { return eng::GameObject::Create(name)->AddComponent<HostListener>(); }

TEST(HostBridge, CallsFailWithoutHostOrMethod) {
  eng::testing::Harness h;
  eng::ScopedHost none(nullptr);
  try {
    eng::HostBridge::CurrentActivity();
    FAIL() << "no host expected";
  } catch (const eng::HostError& e) {
    EXPECT_STREQ(e.what(), "no host");
  }

  auto host = std::make_shared<eng::RecordingHost>();
  // From here the recording host refuses this one method. The refused call throws, yet it is still
  // recorded, with answered false, which is why three calls are counted below.
  host->Lack("AutoAD");
  eng::ScopedHost scoped(host);
  EXPECT_NO_THROW(eng::HostBridge::Call("StartAD"));
  try {
    eng::HostBridge::Call("AutoAD");
    FAIL() << "missing method expected";
  } catch (const eng::HostError& e) {
    EXPECT_STREQ(e.what(), "no such method: AutoAD");
  }
  eng::HostBridge::Call("SetEmail", "Email", "setEmail", "-1");
  ASSERT_EQ(host->calls().size(), 3u);
  EXPECT_EQ(host->Methods(), (std::vector<std::string>{"StartAD", "AutoAD", "SetEmail"}));
  EXPECT_FALSE(host->calls()[1].answered);
  EXPECT_EQ(host->calls()[2].args, (std::vector<std::string>{"Email", "setEmail", "-1"}));
}

TEST(HostBridge, AnswersArriveAtTheNextFrameFromAnyThread) {
  eng::testing::Harness h;
  auto host = std::make_shared<eng::RecordingHost>();
  // The host replies with this text to the object and method named in the call's first two
  // arguments.
  host->AnswerWith("SetPolicy", "0");
  eng::ScopedHost scoped(host);
  HostListener* policy = Listener("Policy");

  eng::HostBridge::Call("SetPolicy", "Policy", "setValue", "-1");
  EXPECT_EQ(policy->answer, "<none>");  // never inside the call
  h.Step();
  EXPECT_EQ(policy->answer, "0");

  // An Android host answers from its own thread; the game still hears it on
  // the main thread, at a frame.
  std::thread([] { eng::HostBridge::Post("Policy", "Video_CallBack"); }).join();
  // The thread has been joined, so the message is already posted; the count stays 0 because
  // delivery waits for the frame.
  EXPECT_EQ(policy->reports, 0);
  h.Step();
  EXPECT_EQ(policy->reports, 1);

  // Posting to an unknown object does not fail at the call. The miss is logged when the frame
  // tries to deliver it.
  eng::HostBridge::Post("Nobody", "Video_CallBack");
  h.Step();
  EXPECT_TRUE(h.log.Contains("SendMessage: object Nobody not found for Video_CallBack"));
}

// ---- desktop host ---------------------------------------------------------------------

struct DesktopHostTest : ::testing::Test {
  eng::testing::Harness h;
  std::vector<std::string> opened;
  int wipes = 0;

  // Replaces the two actions that would reach outside the test, opening a page and wiping data,
  // with recorders. They capture the fixture, so the host must not use them after it is gone.
  std::shared_ptr<eng::DesktopHost> Make(eng::DesktopHostConfig cfg) {
    auto host = std::make_shared<eng::DesktopHost>(std::move(cfg));
    host->openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    host->cleanPackageData = [this] { ++wipes; };
    return host;
  }
};

TEST_F(DesktopHostTest, MenuQuestionsAreAnsweredFromTheConfiguration) {
  struct Case {
    const char* method;
    bool configured;
    const char* answer;
  } cases[] = {
      {"SetEmail", true, "service"}, {"SetEmail", false, "-1"},   {"SetPolicy", true, "0"},
      {"SetPolicy", false, "-1"},    {"SetMoreGame", true, "0"},  {"SetMoreGame", false, "-1"},
      {"SetZhuxiao", true, "0"},     {"SetZhuxiao", false, "0"},
  };
  HostListener* entry = Listener("Entry");
  // Each row gets a new host and a reset answer, so nothing carries over from the row before. A
  // set e-mail comes back as its own text, a set page as 0, and an unset one as -1; SetZhuxiao
  // answers 0 either way.
  for (const auto& c : cases) {
    eng::DesktopHostConfig cfg;
    if (c.configured) {
      cfg.email = "service";
      cfg.policyUrl = "https://policy.example/";
      cfg.moreGameUrl = "https://games.example/";
    }
    eng::ScopedHost scoped(Make(cfg));
    entry->answer = "<none>";
    eng::HostBridge::Call(c.method, "Entry", "setValue", "-1");
    h.Step();
    EXPECT_EQ(entry->answer, c.answer) << c.method << (c.configured ? " configured" : " not configured");
  }
}

TEST_F(DesktopHostTest, MenuActionsOpenPagesAndWipeTheStore) {
  eng::DesktopHostConfig cfg;
  cfg.policyUrl = "https://policy.example/";
  auto host = Make(cfg);
  eng::ScopedHost scoped(host);
  eng::HostBridge::Call("Policy");
  eng::HostBridge::Call("MoreGame");  // no page set: a warning, nothing opened
  eng::HostBridge::Call("CleanPackageData");
  EXPECT_EQ(opened, std::vector<std::string>{"https://policy.example/"});
  EXPECT_TRUE(h.log.Contains("Desktop host: no more games page is set"));
  EXPECT_EQ(wipes, 1);
  // Must come before AddMethod: until then the host does not know the name, and Invoke reports
  // that by returning false. Afterwards the arguments arrive unchanged, empty ones included.
  EXPECT_FALSE(host->Invoke("Vibrate", {}));
  std::vector<std::string> got;
  host->AddMethod("Vibrate", [&](const std::vector<std::string>& args) { got = args; });
  eng::HostBridge::Call("Vibrate", "40", "", "");
  EXPECT_EQ(got, (std::vector<std::string>{"40", "", ""}));
}

TEST(DesktopHostAds, ModesDecideWhatIsShownAndReported) {
  struct Case {
    eng::AdsMode mode;
    const char* ad;
    std::optional<bool> rewardWaiting;  // the game's word before the call
    bool placeholder;
    int reports;  // after the placeholder ran out (or at once)
  } cases[] = {
      {eng::AdsMode::Rewarded, "AddBazookaVideo", {}, true, 1}, {eng::AdsMode::Rewarded, "WinAD", {}, false, 0},
      // The loss and the skip offer share a name: the waiting reward decides.
      {eng::AdsMode::Rewarded, "LoseAD", false, false, 0},      {eng::AdsMode::Rewarded, "LoseAD", true, true, 1},
      {eng::AdsMode::Instant, "LoseAD", false, false, 0},       {eng::AdsMode::Instant, "LoseAD", true, false, 1},
      {eng::AdsMode::All, "LoseAD", false, true, 0},            {eng::AdsMode::All, "StartAD", {}, true, 0},
      {eng::AdsMode::Instant, "DoubleAwardVideo", {}, false, 1}, {eng::AdsMode::Instant, "BackAD", {}, false, 0},
      {eng::AdsMode::Off, "AddGrenadeVideo", {}, false, 0},      {eng::AdsMode::Off, "AutoAD", {}, false, 0},
  };
  for (const auto& c : cases) {
    eng::testing::Harness fresh;
    HostListener* manager = Listener("ADManager");
    eng::DesktopHostConfig cfg;
    cfg.ads = c.mode;
    auto host = std::make_shared<eng::DesktopHost>(cfg);
    eng::ScopedHost scoped(host);
    // Tests whether the row has a value, not what it is, so an explicit false is still passed to
    // the host.
    if (c.rewardWaiting) host->ExpectReward(*c.rewardWaiting);
    eng::HostBridge::Call(c.ad);
    EXPECT_EQ(host->placeholder() != nullptr, c.placeholder) << eng::AdsModeName(c.mode) << " " << c.ad;
    // Long enough for a placeholder to run out by itself.
    fresh.Advance(3.2f);
    EXPECT_EQ(manager->reports, c.reports) << eng::AdsModeName(c.mode) << " " << c.ad;
    EXPECT_EQ(host->placeholder(), nullptr) << "placeholder gone afterwards";
  }
}

TEST_F(DesktopHostTest, RewardedPlaceholderReportsOnceOnlyWhenWatchedToTheEnd) {
  HostListener* manager = Listener("ADManager");
  auto host = Make({});
  eng::ScopedHost scoped(host);

  eng::HostBridge::Call("AddGrenadeVideo");
  ASSERT_NE(host->placeholder(), nullptr);
  // The video is still running at 2.9 s and has ended by 3.2 s. The further 4 s show that the
  // report is not repeated.
  h.Advance(2.9f);
  EXPECT_EQ(manager->reports, 0);
  h.Advance(0.3f);
  EXPECT_EQ(manager->reports, 1);
  h.Advance(4);
  EXPECT_EQ(manager->reports, 1);

  // Closed before the end: no reward.
  eng::HostBridge::Call("DoubleAwardVideo");
  h.Advance(1);
  host->placeholder()->Close();
  h.Advance(4);
  EXPECT_EQ(manager->reports, 1);

  // A second video replaces the first, which then pays nothing.
  eng::HostBridge::Call("AddBazookaVideo");
  h.Advance(2);
  // The first video is 2 s in when it is replaced. After 3.2 s more both would have run out, so a
  // total of 2 instead of 3 shows that only the second paid.
  eng::HostBridge::Call("AddGrenadeVideo");
  h.Advance(3.2f);
  EXPECT_EQ(manager->reports, 2);
}

TEST(DesktopHostSettings, AdsModeNames) {
  EXPECT_EQ(eng::ParseAdsMode("rewarded"), eng::AdsMode::Rewarded);
  // A second spelling for the same mode. An unknown word yields no value rather than a default,
  // which leaves the choice to the caller.
  EXPECT_EQ(eng::ParseAdsMode("simulate"), eng::AdsMode::Rewarded);
  EXPECT_EQ(eng::ParseAdsMode("all"), eng::AdsMode::All);
  EXPECT_EQ(eng::ParseAdsMode("instant"), eng::AdsMode::Instant);
  EXPECT_EQ(eng::ParseAdsMode("off"), eng::AdsMode::Off);
  EXPECT_EQ(eng::ParseAdsMode("sometimes"), std::nullopt);
}

// The page opener passes the URL as one argument to xdg-open, with no shell
// in between: a stand-in xdg-open on PATH writes down what it was given.
TEST(DesktopHostOpen, UrlReachesXdgOpenAsOneArgumentWithoutAShell) {
  std::string dir = webtest::TempDir("xdg");
  ASSERT_FALSE(dir.empty());
  std::string record = dir + "/args";
  {
    std::ofstream script(dir + "/xdg-open");
    // Writes the argument count and the first argument on a line each, so a URL split into several
    // arguments would show up as a different count.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record << "'\n";
  }
  std::filesystem::permissions(dir + "/xdg-open", std::filesystem::perms::owner_all);
  std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", (dir + ":" + oldPath).c_str(), 1);

  // A shell would split this at the semicolon and the ampersand and expand the dollar parts. Only
  // a direct hand-over leaves the text as it is.
  const std::string url = "https://example.com/a?b=1;touch${IFS}pwned&c=$(id)";
  EXPECT_TRUE(eng::DesktopHost::OpenWithXdgOpen(url));
  // The launcher runs detached; wait for its record.
  std::string got;
  for (int i = 0; i < 200 && got.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream ss;
    ss << in.rdbuf();
    // The file may not exist yet or be half written, so it counts only once it holds two newlines.
    // With none, find gives npos, npos + 1 wraps to 0, and the second search fails as well. After
    // 200 tries of 10 ms got stays empty and the comparison fails.
    if (ss.str().find('\n', ss.str().find('\n') + 1) != std::string::npos) got = ss.str();
  }
  EXPECT_EQ(got, "1\n" + url + "\n");

  for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://x/\nrm"})
    EXPECT_FALSE(eng::DesktopHost::OpenWithXdgOpen(bad)) << bad;

  setenv("PATH", oldPath.c_str(), 1);
  // With an error code, a failed removal does not throw and so does not fail the test.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
