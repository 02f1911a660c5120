// The play area of every shipped level stays clear of the HUD: nothing a
// shot meets (walls, boxes, ragdolls, props) lies under a HUD button or
// panel, where a player could not see it or a bounce off it.
#include <gtest/gtest.h>

#include <sstream>

#include "automation/bouncewatch.h"
#include "content/levelfile.h"
#include "engine/core/findobjects.h"
#include "engine/physics/physics.h"
#include "tests/game/level/shipped_rig.h"

namespace {

class ShippedHud : public ::testing::TestWithParam<std::pair<GameMode, int>> {};

TEST_P(ShippedHud, NothingAShotMeetsLiesUnderTheHud) {
  auto [mode, number] = GetParam();
  shipped::Play p;
  ASSERT_TRUE(p.Open(mode, number));
  auto hud = automation::HudRects();
  ASSERT_GE(hud.size(), 6u);
  std::ostringstream under;
  for (auto* c : eng::FindObjectsOfType<eng::Collider2D>()) {
    if (c->isTrigger()) continue;
    eng::Bounds b = c->bounds();
    for (const automation::HudRect& h : hud)
      if (b.max().x > h.lo.x && b.min().x < h.hi.x && b.max().y > h.lo.y && b.min().y < h.hi.y)
        under << " " << c->gameObject()->name() << " under " << h.name << ";";
  }
  EXPECT_EQ(under.str(), "");
}

// The reload button pictures what a reload gives back: bullets, or grenades
// in the levels whose shots are throws.
TEST(ReloadButton, PicturesBulletsOrGrenadesAsTheLevelsShotsAre) {
  for (auto [mode, grenades] : {std::pair{GameMode::Classic, false}, std::pair{GameMode::Hostage, false},
                                std::pair{GameMode::Nade, true}, std::pair{GameMode::FriendlyFire, false}}) {
    SCOPED_TRACE(SaveKeys::ModeText(mode));
    shipped::Play p;
    ASSERT_TRUE(p.Open(mode, 2));
    eng::GameObject* reload = eng::GameObject::Find("ReloadButton");
    ASSERT_TRUE(reload);
    eng::Transform* bullet = reload->transform()->Find("Icon");
    eng::Transform* grenade = reload->transform()->Find("GrenadeIcon");
    ASSERT_TRUE(bullet && grenade);
    EXPECT_EQ(bullet->gameObject()->activeInHierarchy(), !grenades);
    EXPECT_EQ(grenade->gameObject()->activeInHierarchy(), grenades);
  }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedHud, ::testing::ValuesIn(shipped::AllLevels()),
                         [](const auto& info) { return shipped::LevelName(info.param); });

}  // namespace
