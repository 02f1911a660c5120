/*
 * Follows an ad request from ADManager::ShowAD to the host and the reward back to the caller.
 * Report plays the host's answer as a posted message, and the manager then runs the callback
 * stored for the ad last sent. Most tests read the calls noted by the fixture's recording host,
 * while the desktop tests install a host whose placeholder counts down and pays by itself. The
 * rest covers the helpers around ads: the maker that asks at a chosen moment, the repeating timer
 * and the toast.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/host/hostbridge.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/admaker.h"
#include "game/ads/commontoast.h"
#include "game/ads/desktopads.h"
#include "engine/host/desktophost.h"
#include "engine/input/input.h"
#include "engine/prefs/settings.h"
#include "tests/game/ads/ads_fixture.h"

namespace {

using adstest::At;
using adstest::Beijing;
using Name = ADManager::ADName;

struct FrontEndTest : adstest::AdsTest {
  // What the Android host does after a watched video.
  void Report() {
    eng::HostBridge::Post("ADManager", "Video_CallBack");
    // A posted message is handed over at the next frame, so without this step no callback would
    // have run when the test looks.
    h.Step();
  }
};

TEST_F(FrontEndTest, ReportPaysTheRewardOfTheLastAdSentAndPaysAgainOnARepeat) {
  int rockets = 0, grenades = 0;
  ADManager::ShowAD(Name::AddBazookaVideo, [&] { ++rockets; }, false);
  ADManager::ShowAD(Name::AddGrenadeVideo, [&] { ++grenades; }, false);
  EXPECT_EQ(host->Methods(), (std::vector<std::string>{"AddBazookaVideo", "AddGrenadeVideo"}));
  EXPECT_EQ(ADManager::CurrentAD(), Name::AddGrenadeVideo);

  // The message names no ad, so the manager goes by the last one sent: the grenade is paid and the
  // rocket, asked for earlier, is not.
  Report();
  EXPECT_EQ(rockets, 0);
  EXPECT_EQ(grenades, 1);
  Report();
  EXPECT_EQ(grenades, 2);

  // After an ad without a reward was sent, a report pays nothing.
  ADManager::ShowAD(Name::StartAD, nullptr, false);
  Report();
  EXPECT_EQ(grenades, 2);
  EXPECT_EQ(rockets, 0);
}

TEST_F(FrontEndTest, RewardStoredBeforeTheManagersFirstFrameIsStillPaid) {
  // The first request of a run creates the manager; its first frame comes
  // after the reward has been stored.
  int doubled = 0;
  ASSERT_FALSE(ADManager::instance);
  ADManager::ShowAD(Name::DoubleAwardVideo, [&] { ++doubled; }, false);
  ASSERT_TRUE(ADManager::instance);
  // Lets the manager's first frame pass with the reward already stored. A manager that cleared its
  // callbacks on starting would lose it here.
  h.Step(3);
  Report();
  EXPECT_EQ(doubled, 1);
  EXPECT_EQ(eng::GameObject::Find("ADManager"), ADManager::instance->gameObject());
}

TEST_F(FrontEndTest, ManagerSurvivesASceneChangeInTheFrameOfItsFirstRequest) {
  int skipped = 0;
  eng::SceneManager::RegisterScene(0, "Menu", [] {});
  ADManager::ShowAD(Name::LoseAD, [&] { ++skipped; }, false);
  // Asked for before any frame has run, so the manager must already be kept across scenes when it
  // is created, not from its first frame on.
  eng::SceneManager::LoadScene(0);
  h.Step(2);
  Report();
  EXPECT_EQ(skipped, 1);
}

TEST_F(FrontEndTest, NoneRunsTheGateButSendsNothing) {
  ADManager::censor();  // the front-end's configuration
  int ran = 0;
  ADManager::ShowAD(Name::None, [&] { ++ran; }, false);
  EXPECT_TRUE(ADCensor::gotSpecialDayInfo);  // the gate's work-day rule read its calendar
  EXPECT_TRUE(host->calls().empty());
  EXPECT_FALSE(ADManager::instance);
  // No manager was created, so the message has no object to reach and must do no harm.
  Report();
  EXPECT_EQ(ran, 0);
}

TEST_F(FrontEndTest, RefusedRequestDropsItsCallback) {
  At(Beijing(2025, 3, 10, 10));  // a work day: restricted requests are refused
  int paid = 0;
  ADManager::ShowAD(Name::AutoAD, [&] { ++paid; }, true);
  EXPECT_TRUE(host->calls().empty());
  // A callback left behind by a refused request could be paid by a later report.
  EXPECT_FALSE(ADManager::CallBackDictionary()[Name::AutoAD]);
  // The same work day at nine in the evening: the gate goes by the hour as well as the date, and
  // the restricted request passes.
  At(Beijing(2025, 3, 10, 21));
  ADManager::ShowAD(Name::AutoAD, nullptr, true);
  EXPECT_EQ(host->Methods(), std::vector<std::string>{"AutoAD"});
}

TEST_F(FrontEndTest, MissingHostOrMethodFailsSilently) {
  host->Lack("WinAD");
  ADManager::ShowAD(Name::WinAD, nullptr, false);
  {
    eng::ScopedHost none(nullptr);
    ADManager::ShowAD(Name::BackAD, nullptr, false);
  }
  // The current ad moves on even when there was no host to send it to.
  EXPECT_EQ(ADManager::CurrentAD(), Name::BackAD);
  // The recording host notes the attempt at a method it lacks. BackAD is missing because no host
  // was installed at that moment.
  EXPECT_EQ(host->Methods(), std::vector<std::string>{"WinAD"});
  for (const auto& line : h.log.lines()) EXPECT_EQ(line.type, eng::LogType::Log) << line.text;
}

TEST_F(FrontEndTest, EveryAdNameIsSentUnderItsOwnIdentifier) {
  // Listed in the order of the enum values, so value v belongs to names[v - 1]: 1 is StartAD and
  // 12 is AddBulletVideo. A value inserted in the enum must be inserted here too.
  const char* names[] = {"StartAD",     "WinAD",          "LoseAD", "BackAD",           "PopInGameAD",     "ShopPanelAD",
                         "OtherMissionAD", "AutoAD",     "DoubleAwardVideo", "AddBazookaVideo", "AddGrenadeVideo",
                         "AddBulletVideo"};
  for (int v = 1; v <= 12; ++v) ADManager::ShowAD(static_cast<Name>(v), nullptr, false);
  EXPECT_EQ(host->Methods(), std::vector<std::string>(std::begin(names), std::end(names)));
}

// ---- helpers of the ad screens -------------------------------------------------------------

TEST_F(FrontEndTest, ADMakerAsksAtItsShowPoint) {
  // The counts are running totals since the host was cleared. EachEnable, for example, asks once
  // on creation and once on being enabled again, then stays at 2 through the click.
  struct Case {
    ADMaker::ADShowPoint point;
    int afterCreate, afterReenable, afterClick;
  } cases[] = {
      {ADMaker::ADShowPoint::FirstActivation, 1, 1, 1},
      {ADMaker::ADShowPoint::EachEnable, 1, 2, 2},
      {ADMaker::ADShowPoint::ButtonClick, 0, 0, 1},
  };
  for (const auto& c : cases) {
    host->Clear();
    eng::GameObject* go = eng::GameObject::CreateUI("Maker");
    auto* button = go->AddComponent<eng::Button>();
    {
      eng::Staging staging;  // fields set before the maker wakes, as a template would
      auto* maker = go->AddComponent<ADMaker>();
      maker->ShowTime = c.point;
      maker->AD = Name::ShopPanelAD;
    }
    h.Step();
    EXPECT_EQ(host->Count("ShopPanelAD"), c.afterCreate) << static_cast<int>(c.point);
    go->SetActive(false);
    go->SetActive(true);
    h.Step();
    EXPECT_EQ(host->Count("ShopPanelAD"), c.afterReenable) << static_cast<int>(c.point);
    button->onClick.Invoke();
    EXPECT_EQ(host->Count("ShopPanelAD"), c.afterClick) << static_cast<int>(c.point);
    // Removed at once, so this maker cannot add to the counts of the next case.
    eng::DestroyImmediate(go);
  }
}

TEST_F(FrontEndTest, NativeTimerShowsEveryIntervalAndALaterTimerRemovesItself) {
  At(Beijing(2025, 3, 15, 10));  // a Saturday: restricted ads pass
  int panels = 0;
  // Counts how often the template is built, which tells a panel shown again from a new one.
  eng::Prefab panel("Panel", [&] {
    ++panels;
    return eng::GameObject::Create("PopPanel");
  });
  auto* first = eng::GameObject::Create("Timer")->AddComponent<NativeTimer>();
  first->popPanelTemplate = panel;
  h.Step();
  eng::GameObject* second = eng::GameObject::Create("Timer2");
  second->AddComponent<NativeTimer>();
  h.Step();
  EXPECT_EQ(eng::GameObject::Find("Timer2"), nullptr);

  // The interval is 30 s: this stops just short of it and the next second crosses it.
  h.Advance(29.5f);
  EXPECT_EQ(host->Count("AutoAD"), 0);
  h.Advance(1);
  EXPECT_EQ(host->Count("AutoAD"), 1);
  ASSERT_TRUE(first->panelShowing);
  first->panelShowing->SetActive(false);
  h.Advance(30);
  EXPECT_EQ(host->Count("AutoAD"), 2);
  EXPECT_EQ(panels, 1);  // the same panel, shown again
  EXPECT_TRUE(first->panelShowing->activeSelf());

  // Refused rounds still bring the panel and keep the rhythm.
  At(Beijing(2025, 3, 10, 10));
  first->panelShowing->SetActive(false);
  h.Advance(30);
  EXPECT_EQ(host->Count("AutoAD"), 2);
  EXPECT_TRUE(first->panelShowing->activeSelf());
  // Rounds fall at about 30, 60, 90, 120 and 150 s: sent, sent, refused, refused, sent. That makes
  // three ads in all, the last after the clock is back on Saturday.
  h.Advance(30);
  At(Beijing(2025, 3, 15, 10));
  h.Advance(30);
  EXPECT_EQ(host->Count("AutoAD"), 3);
}

TEST_F(FrontEndTest, ToastFloatsUpAndRemovesItsWholeInstance) {
  CommonToast::Toast("奖励为0不可翻倍");
  eng::GameObject* root = eng::GameObject::Find("Toast(Clone)");
  ASSERT_NE(root, nullptr);
  auto* toast = root->GetComponentInChildren<CommonToast>();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(toast->text);
  EXPECT_EQ(toast->text->text(), "奖励为0不可翻倍");

  h.Step();
  float start = toast->originY;
  EXPECT_FLOAT_EQ(toast->endY, start + 600);
  float last = start;
  // Turns empty when the toast is destroyed, whereas the plain pointer would dangle.
  eng::Ref<CommonToast> alive(toast);
  // Stops 0.1 s before the end of the toast's life, so that the step in the body does not remove
  // the toast whose transform is read right after it.
  while (alive && toast->age + 0.1f < toast->lengh) {
    h.Step();
    auto* rt = static_cast<eng::RectTransform*>(toast->transform());
    EXPECT_GE(rt->anchoredPosition().y, last);
    last = rt->anchoredPosition().y;
  }
  EXPECT_GT(last, start + 500);
  h.Advance(0.2f);
  EXPECT_FALSE(alive);
  EXPECT_EQ(eng::GameObject::Find("Toast(Clone)"), nullptr);
}

// The desktop game end to end: a key asks for a rewarded video, the host's
// placeholder counts down, and the reward is paid once.
TEST_F(FrontEndTest, DesktopRewardedVideoPaysOnceWhenThePlaceholderEnds) {
  eng::Settings::SetString("ads", "rewarded");
  eng::ScopedHost desktop(MakeDesktopHost());
  eng::GameObject::Create("Debug")->AddComponent<RewardedVideoDebugKey>();
  eng::Input::PostKey(eng::Key::Tab, true);
  h.Step();
  eng::Input::PostKey(eng::Key::Tab, false);
  auto placeholder = std::static_pointer_cast<eng::DesktopHost>(eng::HostBridge::Installed())->placeholder();
  ASSERT_NE(placeholder, nullptr);
  // Still unpaid after 2.5 s and paid by 3.5 s, so the reward waits for the countdown and not for
  // the key press.
  h.Advance(2.5f);
  EXPECT_EQ(h.log.Count("Test reward paid"), 0);
  h.Advance(1);
  EXPECT_EQ(h.log.Count("Test reward paid"), 1);
  EXPECT_NE(eng::GameObject::Find("Toast(Clone)"), nullptr);
  h.Advance(3);
  EXPECT_EQ(h.log.Count("Test reward paid"), 1);
}

// A loss asks for "LoseAD" with nothing to pay: in the default mode that is
// an interstitial, which shows nothing. The skip offer asks for the same ad
// with its reward waiting, and gets the placeholder that names the offer.
TEST_F(FrontEndTest, DesktopLossShowsNothingAndTheSkipOfferShowsWhatItGives) {
  eng::Settings::SetString("ads", "rewarded");
  eng::ScopedHost desktop(MakeDesktopHost());
  // Hides the fixture's recording host of the same name. The cast holds because the desktop host
  // was installed just above.
  auto host = std::static_pointer_cast<eng::DesktopHost>(eng::HostBridge::Installed());
  ADManager::ShowAD(Name::LoseAD, nullptr, false);
  EXPECT_EQ(host->placeholder(), nullptr) << "a loss shows no placeholder";

  int skips = 0;
  ADManager::ShowAD(Name::LoseAD, [&] { ++skips; }, false);
  ASSERT_NE(host->placeholder(), nullptr);
  EXPECT_EQ(host->placeholder()->offer, "Skip level");
  auto* offer = host->placeholder()->transform()->Find("Panel")->Find("Offer");
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->gameObject()->GetComponent<eng::Text>()->text(), "Skip level");
  // Long enough for the countdown to end, which pays the skip before the next request is made.
  h.Advance(3.2f);
  EXPECT_EQ(skips, 1);

  // An empty callback still counts as a reward waiting, unlike the nullptr above, so a placeholder
  // appears with the offer of this ad.
  ADManager::ShowAD(Name::DoubleAwardVideo, [] {}, false);
  ASSERT_NE(host->placeholder(), nullptr);
  EXPECT_EQ(host->placeholder()->offer, "Double money");
}

}  // namespace
