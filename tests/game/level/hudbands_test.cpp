// The play area of every shipped level stays clear of the HUD: nothing a
// shot meets (walls, boxes, ragdolls, props) lies under a HUD button or
// panel, where a player could not see it or a bounce off it.
#include <gtest/gtest.h>

#include <sstream>

#include "content/levelfile.h"
#include "engine/core/findobjects.h"
#include "engine/core/recttransform.h"
#include "engine/physics/physics.h"
#include "engine/ui/canvas.h"
#include "tests/game/level/shipped_rig.h"

namespace {

struct Box {
  std::string name;
  eng::Vector2 lo, hi;
};

// The HUD pieces that stand over the play area, in world units.
std::vector<Box> HudBoxes() {
  std::vector<Box> out;
  auto* cam = eng::Camera::main();
  for (const char* name : {"MenuButton", "HudRestartButton", "ShotIcons", "ReloadButton", "AddReloadButton", "SkipButton",
                           "Money"}) {
    auto* go = eng::GameObject::Find(name);
    if (!go) continue;
    auto* rt = static_cast<eng::RectTransform*>(go->transform());
    auto* canvas = go->GetComponentInParent<eng::Canvas>();
    eng::Rect r = eng::Canvas::RectOf(rt);
    eng::Vector2 s0 = canvas->CanvasToScreenPoint(r.min()), s1 = canvas->CanvasToScreenPoint(r.max());
    eng::Vector3 w0 = cam->ScreenToWorldPoint({s0.x, s0.y, 0}), w1 = cam->ScreenToWorldPoint({s1.x, s1.y, 0});
    out.push_back({name, {std::min(w0.x, w1.x), std::min(w0.y, w1.y)}, {std::max(w0.x, w1.x), std::max(w0.y, w1.y)}});
  }
  return out;
}

class ShippedHud : public ::testing::TestWithParam<std::pair<GameMode, int>> {};

TEST_P(ShippedHud, NothingAShotMeetsLiesUnderTheHud) {
  auto [mode, number] = GetParam();
  shipped::Play p;
  ASSERT_TRUE(p.Open(mode, number));
  auto hud = HudBoxes();
  ASSERT_GE(hud.size(), 6u);
  std::ostringstream under;
  for (auto* c : eng::FindObjectsOfType<eng::Collider2D>()) {
    if (c->isTrigger()) continue;
    eng::Bounds b = c->bounds();
    for (const Box& h : hud)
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
