// The reward offers of the real level scene: each pays what it says, once.
#include <gtest/gtest.h>

#include "engine/core/recttransform.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/localization/localizor.h"
#include "tests/game/level/shipped_rig.h"

namespace {

using Point = LevelAds::Point;

// The shipped level scene with ads that wait until the test "watches" them.
struct Offers : shipped::Play {
  std::vector<std::pair<Point, std::function<void()>>> asked;
  Offers() {
    LevelAds::SetHooksForTesting([this](Point p, std::function<void()> cb) { asked.emplace_back(p, std::move(cb)); },
                                 [](const std::string&) {});
  }
  // Plays the reward of the last request for `p`.
  bool Watch(Point p) {
    for (auto it = asked.rbegin(); it != asked.rend(); ++it)
      if (it->first == p && it->second) {
        auto reward = it->second;
        reward();
        h.Step();
        return true;
      }
    return false;
  }
  void Click(const char* name) {
    auto* go = eng::GameObject::Find(name);
    ASSERT_TRUE(go && go->activeInHierarchy()) << name;
    go->GetComponent<eng::Button>()->onClick.Invoke();
    h.Step();
  }
  bool Shown(const char* name) {
    auto* go = eng::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  std::string TextOf(const char* name) {
    auto* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<eng::Text>()->text() : "?";
  }
};

TEST(WinPanelOffers, DoubleMoneyPaysOnceAndASkipShowsNeitherPraiseNorOffer) {
  Offers p;
  ASSERT_TRUE(p.Open(GameMode::Classic, 1));
  ASSERT_TRUE(p.PlaySolution());
  p.h.Advance(1.2f);  // the money has counted up
  EXPECT_EQ(p.TextOf("MoneyEarnedText"), "+30");
  EXPECT_EQ(p.TextOf("WinText"), Localizor::GetLoc("FANTASTIC!").value_or("?"));
  ASSERT_TRUE(p.Shown("DoubleMoneyButton"));

  p.Click("DoubleMoneyButton");
  EXPECT_TRUE(p.Shown("DoubleMoneyButton")) << "still offered until the video has paid";
  ASSERT_TRUE(p.Watch(Point::DoubleAwardVideo));
  EXPECT_FALSE(p.Shown("DoubleMoneyButton")) << "a paid doubling is not offered again";
  p.h.Advance(1.2f);
  EXPECT_EQ(p.TextOf("MoneyEarnedText"), "+60");

  // On to level 2, skipped from the HUD's skip panel after its video.
  p.Click("NextButton");
  p.h.Step(3);
  ASSERT_FALSE(p.Shown("WinPanel"));
  p.gm()->SkipLevel();
  ASSERT_TRUE(p.Watch(Point::LoseAD));
  ASSERT_TRUE(p.Shown("WinPanel"));
  EXPECT_EQ(p.TextOf("MoneyEarnedText"), "+0");
  EXPECT_EQ(p.TextOf("WinText"), "") << "no praise left over from level 1";
  EXPECT_FALSE(p.Shown("DoubleMoneyButton")) << "nothing to double after a skip";
}

TEST(WinPanelOffers, ExtraShotsVideoGrantsAReload) {
  Offers p;
  ASSERT_TRUE(p.Open(GameMode::Classic, 2));
  int before = p.gm()->currentReloadTime;
  p.Click("AddReloadButton");
  ASSERT_TRUE(p.Shown("AddBulletPanel"));
  auto* watch = eng::GameObject::Find("AddBulletPanel")->transform()->Find("Card")->Find("WatchButton");
  watch->gameObject()->GetComponent<eng::Button>()->onClick.Invoke();
  p.h.Step();
  EXPECT_EQ(p.gm()->currentReloadTime, before) << "nothing before the video has been watched";
  ASSERT_TRUE(p.Watch(Point::AddBulletVideo));
  EXPECT_EQ(p.gm()->currentReloadTime, before + 1);
  EXPECT_FALSE(p.Shown("AddBulletPanel"));
  EXPECT_EQ(p.TextOf("ReloadText"), std::to_string(before + 1));
}

}  // namespace

namespace {

float CentreX(const eng::GameObject* go) {
  if (!go) return -1e6f;
  eng::Rect r = eng::Canvas::RectOf(static_cast<eng::RectTransform*>(go->transform()));
  return r.x + r.width / 2;
}
float CentreX(const char* name) { return CentreX(eng::GameObject::Find(name)); }

// Won through its stored solution, the win panel's buttons stand evenly about
// the card's middle: three with Next, and Menu and Restart as a pair after the
// last level (no empty place where Next would be).
TEST(WinPanelButtons, StandEvenlyWithAndWithoutNext) {
  for (auto [level, withNext] : {std::pair{1, true}, std::pair{levelfile::CountLevels(GameMode::FriendlyFire), false}}) {
    Offers p;
    ASSERT_TRUE(p.Open(GameMode::FriendlyFire, level));
    ASSERT_TRUE(p.PlaySolution()) << level;
    ASSERT_TRUE(p.Shown("WinPanel"));
    EXPECT_EQ(p.Shown("NextButton"), withNext) << level;
    float middle = CentreX(eng::GameObject::Find("WinPanel")->transform()->Find("Card")->gameObject());
    float menu = CentreX("WinMenuButton"), restart = CentreX("WinRestartButton");
    if (withNext) {
      EXPECT_NEAR(CentreX("NextButton") - middle, middle - menu, 1) << level;
      EXPECT_NEAR(restart, middle, 1) << level;
    } else {
      EXPECT_NEAR(restart - middle, middle - menu, 1) << level;
    }
  }
}

}  // namespace
