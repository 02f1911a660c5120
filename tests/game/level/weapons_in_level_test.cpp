#include <gtest/gtest.h>

#include <optional>

#include "engine/core/recttransform.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/eventsystem.h"
#include "engine/ui/text.h"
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

// A screen point where a press reaches `target`, by the event system's own
// hit test: what a player's finger on it would do.
std::optional<eng::Vector2> PointOn(const eng::GameObject* target) {
  for (int y = 5; y < eng::Screen::height(); y += 10)
    for (int x = 5; x < eng::Screen::width(); x += 10) {
      eng::Vector2 p{static_cast<float>(x), static_cast<float>(y)};
      eng::GameObject* hit = eng::EventSystem::current()->RaycastScreenPoint(p);
      for (eng::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == target) return p;
    }
  return std::nullopt;
}

// A level that gives a rocket: the HUD counts it, a tap on the HUD's
// bazooka button and a release at the stored aim fire it, and it wins the
// level without costing a shot or touching the player's own stock.
TEST(LevelGivenRockets, TheHudButtonFiresTheLevelsRocket) {
  shipped::Play p;
  ASSERT_TRUE(p.Open(GameMode::FriendlyFire, 9));
  auto* counter = eng::GameObject::Find("SwitchBazookaButton")->transform()->Find("AmmoText")->gameObject();
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->GetComponent<eng::Text>()->text(), "1");
  auto* button = eng::GameObject::Find("SwitchBazookaButton");
  ASSERT_TRUE(button);
  std::optional<eng::Vector2> tap = PointOn(button);
  ASSERT_TRUE(tap) << "nothing covers the bazooka button";
  p.h.Click(*tap);
  p.h.Step();
  auto* arm = eng::GameObject::FindWithTag("ArmWithGun")->GetComponent<ChangeWeapon>();
  EXPECT_EQ(arm->currentWeaponIndex, 1);

  ASSERT_EQ(p.info()->solution.size(), 1u);
  eng::Vector2 aim = p.info()->solution[0];
  p.h.PointerDown(p.Screen(aim));
  p.h.Step(3);
  p.h.PointerUp(p.Screen(aim));
  p.h.Step(2);
  EXPECT_EQ(eng::FindObjectsOfType<Rocket>().size(), 1u);
  EXPECT_EQ(counter->GetComponent<eng::Text>()->text(), "0");
  EXPECT_EQ(arm->currentWeaponIndex, 0);
  p.Settle();
  EXPECT_TRUE(p.gm()->hasWon);
  EXPECT_EQ(p.gm()->useNumberOfShoot, 0);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Bazooka::AmmoKey, 0), 0) << "the level's rocket is not the player's to keep";
}

// The level's one enemy comes out of a spawner as the level starts; it
// counts like the file's own, so spending every shot without hitting it
// loses (counted only at the start, it would have been a free win).
TEST(Spawner, ItsEnemyStandsBetweenThePlayerAndTheWin) {
  shipped::Play p;
  ASSERT_TRUE(p.Open(GameMode::FriendlyFire, 9));
  EXPECT_EQ(eng::FindObjectsOfType<Enemy>().size(), 1u);
  EXPECT_EQ(p.gm()->enemylist.size(), 1u);
  for (int i = 0; i < p.gm()->maxNumberOfShoot; ++i) p.Shoot({-8, 6});
  p.h.Advance(4);
  EXPECT_FALSE(p.gm()->hasWon);
  EXPECT_TRUE(p.gm()->hasLost);
  EXPECT_EQ(eng::FindObjectsOfType<Enemy>().size(), 1u) << "one, and no more after it";
}

}  // namespace

namespace {

eng::Rect RectOf(const eng::Transform* t) { return eng::Canvas::RectOf(static_cast<const eng::RectTransform*>(t)); }

bool Overlap(eng::Rect a, eng::Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The rocket and grenade counts stay readable with two digits: each is drawn
// beside its weapon's picture, not over it, and inside its button.
TEST(WeaponButtons, TheCountsSitBesideTheirPictures) {
  Armed a;
  ASSERT_TRUE(a.Open(GameMode::Classic, 2));
  for (auto [button, count] : {std::pair{"SwitchBazookaButton", "AmmoText"}, {"SwitchNadeButton", "NadeText"}}) {
    eng::Transform* b = eng::GameObject::Find(button)->transform();
    eng::Text* text = b->Find(count)->gameObject()->GetComponent<eng::Text>();
    text->SetText("12");
    eng::Rect box = RectOf(text->transform()), drawn = box;
    eng::Vector2 need = text->preferredSize();
    drawn.x += (box.width - need.x) / 2;  // centred in its box
    drawn.width = need.x;
    eng::Rect icon = RectOf(b->Find("Icon")), face = RectOf(b);
    EXPECT_FALSE(Overlap(drawn, icon)) << count << " covers the picture of " << button;
    EXPECT_LE(drawn.x + drawn.width, face.x + face.width) << count << " runs off " << button;
    EXPECT_GE(icon.x, face.x) << button;
  }
}

}  // namespace
