#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/weapons/bazooka.h"
#include "game/weapons/changeweapon.h"
#include "game/weapons/rocket.h"
#include "game/weapons/thrownade.h"
#include "tests/game/level/shipped_rig.h"

namespace {

// The real level scene with rockets and grenades in stock.
struct Armed : shipped::Play {
  Armed() {
    eng::PlayerPrefs::SetInt(Bazooka::AmmoKey, 3);
    eng::PlayerPrefs::SetInt(ThrowNade::NadeKey, 3);
  }
  ChangeWeapon* Arm() const {
    auto* player = eng::GameObject::FindWithTag("Player");
    auto* arm = player ? player->transform()->Find("ArmWithGun") : nullptr;
    return arm ? arm->gameObject()->GetComponent<ChangeWeapon>() : nullptr;
  }
  eng::Button* HudButton(const char* name) const {
    auto* go = eng::GameObject::Find(name);
    return go ? go->GetComponent<eng::Button>() : nullptr;
  }
};

// After Next or Restart the HUD's weapon buttons work the new player's arm,
// never the outgoing one, and the arm finds its two highlights.
TEST(WeaponButtons, DriveTheNewPlayerAfterNextAndRestart) {
  for (bool next : {false, true}) {
    Armed a;
    ASSERT_TRUE(a.Open(GameMode::Classic, 2));
    EXPECT_TRUE(a.h.log.Contains("Gun2Background đã được tìm thấy và thiết lập lại."));
    EXPECT_TRUE(a.h.log.Contains("NadeBackground đã được tìm thấy và thiết lập lại."));
    eng::Ref<ChangeWeapon> old = a.Arm();
    if (next) a.gm()->NextLevel();
    else a.gm()->RestartGame();
    EXPECT_TRUE(a.h.log.Contains("gun2Background được bật."));
    a.h.Step(3);
    ChangeWeapon* arm = a.Arm();
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm, old.get());
    auto* bazookaButton = a.HudButton("SwitchBazookaButton");
    auto* nadeButton = a.HudButton("SwitchNadeButton");
    ASSERT_TRUE(bazookaButton && nadeButton) << "the weapon group shows with stock";
    bazookaButton->onClick.Invoke();
    EXPECT_EQ(arm->currentWeaponIndex, 1) << (next ? "next" : "restart");
    EXPECT_TRUE(eng::GameObject::Find("Gun2Background"));
    nadeButton->onClick.Invoke();
    EXPECT_EQ(arm->currentWeaponIndex, 2);
    EXPECT_TRUE(eng::GameObject::Find("NadeBackground"));
  }
}

TEST(WeaponButtons, TheWeaponInHandSurvivesARestart) {
  Armed a;
  ASSERT_TRUE(a.Open(GameMode::Classic, 2));
  a.HudButton("SwitchBazookaButton")->onClick.Invoke();
  a.gm()->RestartGame();
  a.h.Step(3);
  EXPECT_EQ(a.Arm()->currentWeaponIndex, 1);
  EXPECT_TRUE(a.Arm()->guns[1]->activeInHierarchy());
}

// With nothing in stock the "+3" offers still show (they are the only way to
// get rockets and grenades); a grenade level's player never shows them.
TEST(WeaponButtons, TheOffersShowWithNothingInStockButNotInGrenadeLevels) {
  for (auto [mode, shown] : {std::pair{GameMode::Classic, true}, std::pair{GameMode::Hostage, true},
                             std::pair{GameMode::FriendlyFire, true}, std::pair{GameMode::Nade, false}}) {
    shipped::Play p;
    ASSERT_TRUE(p.Open(mode, 2));
    for (const char* name : {"AddAmmoButton", "AddNadeButton", "SwitchBazookaButton"})
      EXPECT_EQ(eng::GameObject::Find(name) != nullptr, shown) << name << " in mode " << static_cast<int>(mode);
  }
}

TEST(Bazooka, ARocketFromTheRealPlayerExplodesAndIsNotALevelShot) {
  Armed a;
  ASSERT_TRUE(a.Open(GameMode::Classic, 1));
  a.HudButton("SwitchBazookaButton")->onClick.Invoke();
  eng::Vector2 enemy{};
  if (auto* e = eng::FindObjectOfType<Enemy>()) enemy = {e->transform()->position().x, e->transform()->position().y + 1};
  a.h.PointerDown(a.Screen(enemy));
  a.h.Step(3);
  a.h.PointerUp(a.Screen(enemy));
  a.h.Step(2);
  EXPECT_EQ(eng::FindObjectsOfType<Rocket>().size(), 1u);
  EXPECT_EQ(a.gm()->useNumberOfShoot, 0);
  a.h.Advance(4);
  EXPECT_TRUE(eng::FindObjectsOfType<Rocket>().empty());
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Bazooka::AmmoKey), 2);
  EXPECT_EQ(a.Arm()->currentWeaponIndex, 0);
  a.Settle();
  EXPECT_TRUE(a.gm()->hasWon) << "the blast caught the enemy";
}

}  // namespace
