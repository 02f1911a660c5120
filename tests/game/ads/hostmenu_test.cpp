/*
 * Checks the menu entries whose visibility or text depends on answers from the host platform.
 * Adding an entry enables it, which sends the host a question at once; the answer takes effect in
 * a later Step, so tests create the entry, step, then look at the object. Most tests use the
 * fixture's recording host, one runs with no host, and the last drives the same entries through
 * the real desktop host, including deletion of the saved game.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/host/desktophost.h"
#include "engine/prefs/playerprefs.h"
#include "engine/prefs/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/clearpackagedata.h"
#include "game/ads/emailmanager.h"
#include "game/ads/moregamemanager.h"
#include "game/ads/policymanager.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

// Entry builds an active object with its button in place before the tested component, because the
// component works on that button as soon as it is enabled.
struct HostMenuTest : adstest::AdsTest {
  template <typename T>
  T* Entry(const char* name) {
    eng::GameObject* go = eng::GameObject::CreateUI(name);
    go->AddComponent<eng::Button>();
    return go->AddComponent<T>();
  }
};

// The entries share one exchange: they send their object name, the method to answer to and a
// current value. An answer of "-1" hides the object; the other answers listed leave it visible.
TEST_F(HostMenuTest, EachEntryAsksTheHostWhenEnabledAndHidesOnMinusOne) {
  struct Case {
    const char* question;
    const char* answerMethod;
    const char* answer;
    bool hidden;
  } cases[] = {
      {"SetZhuxiao", "setClearData", "-1", true}, {"SetZhuxiao", "setClearData", "0", false},
      {"SetEmail", "setEmail", "-1", true},       {"SetEmail", "setEmail", "service", false},
      {"SetMoreGame", "setMoreGame", "-1", true}, {"SetMoreGame", "setMoreGame", "0", false},
      {"SetPolicy", "setPolicy", "-1", true},     {"SetPolicy", "setPolicy", "https://x", false},
  };
  for (const auto& c : cases) {
    // Drops the calls of the previous case, so exactly one call can be expected after the entry is
    // created.
    host->Clear();
    host->AnswerWith(c.question, c.answer);
    eng::Behaviour* entry = nullptr;
    std::string q = c.question;
    if (q == "SetZhuxiao") entry = Entry<ClearPackageData>("Delete");
    else if (q == "SetEmail") entry = Entry<EmailManager>("Mail");
    else if (q == "SetMoreGame") entry = Entry<MoreGameManager>("More");
    else entry = Entry<PolicyManager>("Privacy");
    ASSERT_EQ(host->calls().size(), 1u);
    EXPECT_EQ(host->calls()[0].method, c.question);
    // Every entry sends "-1" as its current value (TestValue's default).
    EXPECT_EQ(host->calls()[0].args, (std::vector<std::string>{entry->gameObject()->name(), c.answerMethod, "-1"}));
    h.log.Clear();
    // The answer is applied during this step, which is why the log is cleared just before it.
    h.Step();
    EXPECT_EQ(!entry->gameObject()->activeSelf(), c.hidden) << c.question << " " << c.answer;
    EXPECT_EQ(h.log.Contains("隐藏" + entry->gameObject()->name()), c.hidden) << c.question;
    // Cases reuse object names, and the name is what the host is given to answer to, so the old
    // object has to go first.
    eng::DestroyImmediate(entry->gameObject());
  }
}

// The host supplies the mailbox name, the settings supply the domain, and the entry joins them
// behind a fixed caption.
TEST_F(HostMenuTest, EmailLineShowsTheHostsMailboxWithTheConfiguredDomain) {
  eng::Settings::SetString("ads.mailSuffix", "@support.example");
  host->AnswerWith("SetEmail", "ricochet");
  auto* mail = Entry<EmailManager>("Mail");
  auto* label = eng::GameObject::CreateUI("Address", mail->transform())->AddComponent<eng::Text>();
  // Assigned after the entry has already asked, which is early enough because the answer is not
  // applied until the step below.
  mail->EmailNum = label;
  // Enabling switched the line's button off: it is not pressable.
  EXPECT_FALSE(mail->GetComponent<eng::Button>()->enabled());
  h.Step();
  EXPECT_EQ(label->text(), "客服邮箱：ricochet@support.example");
}

// Being enabled again repeats the question but must not add another click listener. The first
// enabling plus two toggles make three questions, while one click still makes one host call.
TEST_F(HostMenuTest, PageButtonsGetOneListenerHoweverOftenEnabled) {
  auto* more = Entry<MoreGameManager>("More");
  auto* policy = Entry<PolicyManager>("Privacy");
  for (int i = 0; i < 2; ++i) {
    more->gameObject()->SetActive(false);
    more->gameObject()->SetActive(true);
    policy->gameObject()->SetActive(false);
    policy->gameObject()->SetActive(true);
  }
  EXPECT_EQ(host->Count("SetMoreGame"), 3);
  EXPECT_EQ(more->GetComponent<eng::Button>()->onClick.GetRuntimeListenerCount(), 1);
  more->GetComponent<eng::Button>()->onClick.Invoke();
  policy->GetComponent<eng::Button>()->onClick.Invoke();
  EXPECT_EQ(host->Count("MoreGame"), 1);
  EXPECT_EQ(host->Count("Policy"), 1);
}

// Builds the deletion entry with its pop-up, as the menu template does.
ClearPackageData* DeletionEntry() {
  // The pop-up starts hidden. The yes and no references are not assigned here, although the tests
  // use them: the entry fills them in itself.
  eng::GameObject* go = eng::GameObject::CreateUI("Delete");
  go->AddComponent<eng::Button>();
  eng::GameObject* pop = eng::GameObject::CreateUI("Pop");
  eng::GameObject::CreateUI("Yes", pop->transform())->AddComponent<eng::Button>();
  eng::GameObject::CreateUI("No", pop->transform())->AddComponent<eng::Button>();
  pop->SetActive(false);
  // Opened before the component is added and closed on return, by which time pop has been
  // assigned.
  eng::Staging staging;
  auto* entry = go->AddComponent<ClearPackageData>();
  entry->pop = pop;
  return entry;
}

// Answering no closes the pop-up without a host call and leaves the entry usable; answering yes
// closes it and makes one call.
TEST_F(HostMenuTest, DeletionAsksYesOrNoBeforeTheHostIsCalled) {
  ClearPackageData* entry = DeletionEntry();
  h.Step();
  auto* own = entry->GetComponent<eng::Button>();
  own->onClick.Invoke();
  EXPECT_TRUE(entry->pop->activeSelf());
  entry->no->onClick.Invoke();
  EXPECT_FALSE(entry->pop->activeSelf());
  EXPECT_EQ(host->Count("CleanPackageData"), 0);
  own->onClick.Invoke();
  entry->yes->onClick.Invoke();
  EXPECT_FALSE(entry->pop->activeSelf());
  EXPECT_EQ(host->Count("CleanPackageData"), 1);
}

TEST_F(HostMenuTest, WithoutHostEntriesStayAndClicksDoNothing) {
  // Put in place before the entry exists, since the question is sent as soon as the entry is
  // enabled.
  eng::ScopedHost none(nullptr);
  auto* more = Entry<MoreGameManager>("More");
  h.Step(2);
  EXPECT_TRUE(more->gameObject()->activeSelf());
  more->GetComponent<eng::Button>()->onClick.Invoke();
  // A missing host counts as a normal state, so neither warnings nor errors may be logged.
  for (const auto& line : h.log.lines()) EXPECT_EQ(line.type, eng::LogType::Log) << line.text;
}

// The desktop host end to end: its answers drive the real entries.
TEST_F(HostMenuTest, DesktopHostAnswersAndDeletesTheSavedGame) {
  eng::Settings::SetString("ads.mailSuffix", "@support.example");
  eng::PlayerPrefs::ResetForTesting();
  // The store lives in memory, so deleting everything below cannot touch a save on disk.
  eng::PlayerPrefs::OpenInMemory();
  eng::PlayerPrefs::SetInt("Classic_Level", 12);
  eng::PlayerPrefs::Save();
  bool menuLoaded = false;
  // Stands in for the menu scene, so the reload after the deletion can be observed.
  eng::SceneManager::RegisterScene(0, "Menu", [&] { menuLoaded = true; });

  eng::DesktopHostConfig cfg;
  // Only the mailbox is configured. The other two pages therefore hide their entries, while the
  // deletion entry stays.
  cfg.email = "help";
  auto desktop = std::make_shared<eng::DesktopHost>(cfg);
  eng::ScopedHost scoped(desktop);

  auto* mail = Entry<EmailManager>("Mail");
  mail->EmailNum = eng::GameObject::CreateUI("Address", mail->transform())->AddComponent<eng::Text>();
  auto* more = Entry<MoreGameManager>("More");
  auto* policy = Entry<PolicyManager>("Privacy");
  ClearPackageData* deletion = DeletionEntry();
  h.Step();
  EXPECT_EQ(mail->EmailNum->text(), "客服邮箱：help@support.example");
  EXPECT_FALSE(more->gameObject()->activeSelf());
  EXPECT_FALSE(policy->gameObject()->activeSelf());
  EXPECT_TRUE(deletion->gameObject()->activeSelf());

  deletion->GetComponent<eng::Button>()->onClick.Invoke();
  deletion->yes->onClick.Invoke();
  EXPECT_FALSE(eng::PlayerPrefs::HasKey("Classic_Level"));
  // Nothing may be left waiting to be written: the deletion has already been saved when the click
  // returns.
  EXPECT_EQ(eng::PlayerPrefs::pendingCount(), 0);
  // The scene change is carried out by this step, not inside the click.
  h.Step();
  EXPECT_TRUE(menuLoaded);
  EXPECT_EQ(eng::SceneManager::GetActiveScene()->buildIndex(), 0);
  eng::PlayerPrefs::ResetForTesting();
}

}  // namespace
