/*
 * Checks shooting from pointer input to its result: when a shot is fired, where the bullet starts,
 * how it bounces and what it does to boxes and bodies, and how the laser sight, arm and weapon
 * switching respond. Nearly every test builds a fresh Range, sets up a level, steps once and then
 * presses, drags or releases at world points. The gun's pivot is at (-6, 0), so a tap at the same
 * height to its right sends a bullet along y = 0 from x = -5. The switching test needs no range
 * and builds its own objects on a bare harness.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "tests/game/weapons/range_rig.h"

using rangerig::Range;
using rangerig::Wall;
using rangerig::breaks;

namespace {

// ---- firing rules ----

struct FireCase {
  const char* name;
  eng::Vector2 press, release;
  // Shots already spent out of the 3 that the test's level allows, so 3 means none is left.
  int usedBefore;
  bool canShot;
  bool fires;
};

class GunFires : public ::testing::TestWithParam<FireCase> {};

TEST_P(GunFires, OnlyOnAReleaseOverTheAreaWithAShotLeft) {
  const FireCase& c = GetParam();
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  // Set after the first step, so that start-up code run in that step cannot overwrite the case's
  // values.
  r.gm->canShot = c.canShot;
  r.gm->useNumberOfShoot = c.usedBefore;
  r.Press(c.press);
  EXPECT_TRUE(r.Bullets().empty()) << "never on the press";
  r.Release(c.release);
  EXPECT_EQ(r.Bullets().size(), c.fires ? 1u : 0u);
  // The counter moves only with a real shot; a refused release must not cost the player one.
  EXPECT_EQ(r.gm->useNumberOfShoot, c.usedBefore + (c.fires ? 1 : 0));
}

// The area ends at x = 0, so (5, 0) lies outside it. The button's point (-13.5, 7.5) is inside the
// area, which means that only the widget on top can be what stops that shot.
INSTANTIATE_TEST_SUITE_P(
    Rules, GunFires,
    ::testing::Values(FireCase{"InTheArea", {-3, 2}, {-3, 2}, 0, true, true},
                      FireCase{"PressOutsideReleaseInside", {5, 0}, {-3, 2}, 0, true, true},
                      FireCase{"ReleasedOutsideTheArea", {-3, 2}, {5, 0}, 0, true, false},
                      // The button sits in the top-left corner of the view.
                      FireCase{"ReleasedOverAButton", {-3, 2}, {-13.5f, 7.5f}, 0, true, false},
                      FireCase{"NoShotLeft", {-3, 2}, {-3, 2}, 3, true, false},
                      FireCase{"ShootingOff", {-3, 2}, {-3, 2}, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A pop-up over the level (the reward box) closed with a tap: the tap was
// the pop-up's, not a shot through the hole it leaves.
TEST(Gun, ATapThatClosesAPanelOverTheAreaFiresNothing) {
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  // Created after the button under the same canvas and stretched over it, so the panel covers the
  // whole fire area, including the tapped point.
  eng::GameObject* panel = eng::GameObject::CreateUI("Offer", r.button->transform()->parent());
  static_cast<eng::RectTransform*>(panel->transform())->Stretch();
  panel->AddComponent<eng::Image>();
  // The click only deactivates the panel. The object lives on, which keeps the captured pointer
  // and the later activeSelf check valid.
  panel->AddComponent<eng::Button>()->onClick.AddListener([panel] { panel->SetActive(false); });
  r.h.Step();
  r.Tap({-3, 2});
  EXPECT_FALSE(panel->activeSelf()) << "the tap closed it";
  EXPECT_TRUE(r.Bullets().empty());
  EXPECT_EQ(r.gm->useNumberOfShoot, 0);
  r.Tap({-3, 2});
  EXPECT_EQ(r.Bullets().size(), 1u) << "the next tap is a shot";
}

// The arm turns 180 degrees, which carries the muzzle from (-6, -1) to (-6, 1). The bullet is read
// before it has flown on, and its direction has length 1 although the tap was 3 units away.
TEST(Gun, AimsFromThePivotAndCreatesTheBulletAtTheMuzzle) {
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Tap({-6, 3});  // straight up from the pivot
  auto bullets = r.Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_NEAR(bullets[0]->transform()->position().x, -6, 1e-3f);
  EXPECT_NEAR(bullets[0]->transform()->position().y, 1, 1e-3f);
  EXPECT_NEAR(bullets[0]->direction.x, 0, 1e-3f);
  EXPECT_NEAR(bullets[0]->direction.y, 1, 1e-3f);
}

// Pivot and pointer coincide, so there is no direction to normalise: it stays (0, 0), and the
// bullet is still created but hangs at the muzzle through the extra steps.
TEST(Gun, ReleaseOnThePivotGivesAStillBullet) {
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Tap({-6, 0});
  auto bullets = r.Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  EXPECT_EQ(bullets[0]->direction, eng::Vector2(0, 0));
  r.h.Step(5);
  // The arm turned to -90 degrees, so the muzzle is left of the pivot.
  EXPECT_NEAR(bullets[0]->transform()->position().x, -7, 1e-3f);
  EXPECT_NEAR(bullets[0]->transform()->position().y, 0, 1e-3f);
}

// ---- bounces ----

class Bounces : public ::testing::TestWithParam<float> {};

// Between two walls 8 units apart a bullet with N bounces turns back N times
// and vanishes at its next wall.
TEST_P(Bounces, TurnsBackNTimesThenVanishes) {
  // The bullet starts at x = -5 heading right. With n = 1 it turns at the right wall and vanishes
  // at the left one: one change of sign. With n = 0 it vanishes at the right wall without any.
  const float n = GetParam();
  Range r;
  r.bounces = n;
  r.AddEnemies(1);
  Wall({-9, 0}, {0.3f, 16});
  Wall({-1, 0}, {0.3f, 16});
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Tap({-4, 0});
  auto bullets = r.Bullets();
  ASSERT_EQ(bullets.size(), 1u);
  // The handle becomes empty when the bullet is destroyed, which ends the loop below; a plain
  // pointer would be read after that.
  eng::Ref<Bullet> b(bullets[0]);
  int turns = 0;
  float lastSign = 1;
  // The limit only keeps a bullet that never vanishes from hanging the test. Three bounces take
  // about 1.3 seconds of flight.
  for (int i = 0; i < 600 && b; ++i) {
    float sign = b->direction.x >= 0 ? 1 : -1;
    if (sign != lastSign) ++turns;
    lastSign = sign;
    EXPECT_NEAR(b->rb->velocity().magnitude(), 20, 0.01f) << "the bounce keeps the speed";
    r.h.Step();
  }
  EXPECT_FALSE(b) << "vanished";
  EXPECT_EQ(turns, static_cast<int>(n));
}

INSTANTIATE_TEST_SUITE_P(Counts, Bounces, ::testing::Values(0.0f, 1.0f, 3.0f));

TEST(BulletBounce, ReflectsAboutTheContactNormal) {
  Range r;
  r.AddEnemies(1);
  Wall({0, -3}, {30, 0.3f});  // a floor below the gun
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Tap({-3, -3});  // down and to the right at 45 degrees
  eng::Ref<Bullet> b(r.Bullets()[0]);
  // The bullet's centre drops from y = -0.71 to -2.75 at about 14.1 units a second, so it meets
  // the floor after some 0.14 seconds. The rest of the time is too short for a second contact to
  // blur the result.
  r.h.Advance(0.3f);
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->direction.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(b->direction.y, 0.7071f, 1e-3f);
}

struct BoxCase {
  float bounces;
  bool broken;
};

TEST(BulletBox, BreaksADestructibleBoxOnlyWithABounceLeft) {
  for (auto c : {BoxCase{2, true}, BoxCase{0, false}}) {
    Range r;
    r.bounces = c.bounces;
    r.AddEnemies(1);
    eng::Ref<eng::GameObject> box(Wall({-2, 0}, {0.8f, 0.8f}, "CanDestroyBox"));
    r.SetUp(GameMode::Classic, 3, 3);
    r.h.Step();
    // The counter is shared by every range in the program and no constructor clears it, so each
    // round starts it from zero.
    breaks = 0;
    r.Tap({-3, 0});
    eng::Ref<Bullet> b(r.Bullets()[0]);
    // The box's near face is at x = -2.4, reached after about 0.13 seconds; the remaining time
    // lets a surviving bullet fly back.
    r.h.Advance(0.4f);
    EXPECT_EQ(!box, c.broken) << c.bounces;
    EXPECT_EQ(breaks, c.broken ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(b), c.broken) << "bounced back, or vanished";
    if (b) {
      EXPECT_LT(b->direction.x, 0);
    }
  }
}

// ---- bodies ----

TEST(BulletBodies, AHostageTouchedLosesTheLevelAtOnce) {
  Range r;
  r.AddEnemies(1);
  Hostages* hostage;
  eng::Rigidbody2D* part;
  {
    eng::Staging staging;
    auto* root = eng::GameObject::Create("Hostage");
    hostage = root->AddComponent<Hostages>();
    auto* torso = eng::GameObject::Create("Torso", root->transform());
    torso->SetTag("Hostages");
    torso->SetLayer(PhysicsLayers::Ragdoll);
    torso->transform()->SetPosition({-3, 0});
    part = torso->AddComponent<eng::Rigidbody2D>();
    // Without this, 0.2 seconds of falling could by itself bring the part past the speed checked
    // at the end, shot or no shot.
    part->SetGravityScale(0);
    torso->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.5f, 1});
    torso->AddComponent<HostagesChild>();
    // One object serves as both the body part that is hit and the head whose sprite is swapped.
    hostage->head = torso;
    hostage->deadHeadSprite = eng::Sprite::FromShapes("dead", {1, 1}, {});
    torso->AddComponent<eng::SpriteRenderer>();
  }
  r.SetUp(GameMode::Hostage, 3, 3);
  r.h.Step();
  r.Tap({-2, 0});
  r.h.Advance(0.2f);
  EXPECT_TRUE(r.gm->hasLost);
  EXPECT_EQ(hostage->currentHealth, 5) << "health is not what loses";
  EXPECT_TRUE(hostage->head->GetComponent<eng::SpriteRenderer>()->sprite == hostage->deadHeadSprite);
  EXPECT_GT(part->velocity().magnitude(), 1) << "shoved";
}

// AddEnemies is not called here, so the enemy built below is the one whose death has to win the
// level.
TEST(BulletBodies, PassesThroughAnEnemyShovingEachPart) {
  Range r;
  eng::Rigidbody2D* parts[2];
  {
    eng::Staging staging;
    auto* root = eng::GameObject::Create("Enemy");
    root->AddComponent<Enemy>();
    for (int i = 0; i < 2; ++i) {
      auto* p = eng::GameObject::Create("Part", root->transform());
      p->SetTag("Enemy");
      p->SetLayer(PhysicsLayers::Ragdoll);
      // The parts sit at x = -3 and -2, slightly above the flight line y = 0, so the bullet
      // crosses both below their centres.
      p->transform()->SetPosition({-3.0f + i, 0.1f});
      parts[i] = p->AddComponent<eng::Rigidbody2D>();
      parts[i]->SetGravityScale(0);
      p->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.3f, 0.3f});
      p->AddComponent<EnemyChildren>();
    }
  }
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Tap({-3, 0});
  eng::Ref<Bullet> b(r.Bullets()[0]);
  // In 0.3 seconds the bullet covers 6 units, from x = -5 to 1, well past both parts.
  r.h.Advance(0.3f);
  ASSERT_TRUE(b);
  EXPECT_GT(b->transform()->position().x, 0) << "flew on";
  EXPECT_NEAR(b->rb->velocity().x, 20, 0.01f);
  for (auto* p : parts) EXPECT_GT(p->velocity().magnitude(), 0.5f);
  // The win is checked only after a further wait, not right after the hit.
  r.h.Advance(1.6f);
  EXPECT_TRUE(r.gm->hasWon);
}

// ---- laser sight ----

struct LaserCase {
  const char* name;
  bool enemyInTheWay;
  float expectedEndX;
};

class LaserSight : public ::testing::TestWithParam<LaserCase> {};

// The wall's near face is at 2 - 0.2 = 1.8. With an enemy part first in line, the sight stops
// neither there nor at the wall: it is drawn at its full 50 units from x = -5, ending at 45.
TEST_P(LaserSight, StopsAtTheFirstWallUnlessSomethingElseIsFirst) {
  const LaserCase& c = GetParam();
  Range r;
  r.AddEnemies(1);
  Wall({2, 0}, {0.4f, 16});
  if (c.enemyInTheWay) {
    eng::Staging staging;
    auto* e = eng::GameObject::Create("EnemyPart");
    e->SetTag("Enemy");
    e->SetLayer(PhysicsLayers::Ragdoll);
    e->transform()->SetPosition({-2, 0});
    e->AddComponent<eng::BoxCollider2D>(eng::Vector2{0.5f, 2});
  }
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Press({-4, 0});
  r.Drag({-4, 0});
  ASSERT_TRUE(r.line->enabled());
  EXPECT_NEAR(r.line->GetPosition(0).x, -5, 1e-3f) << "one unit from the gun";
  EXPECT_NEAR(r.line->GetPosition(1).x, c.expectedEndX, 1e-2f);
  EXPECT_NEAR(r.line->GetPosition(1).y, 0, 1e-3f);
  r.Release({-4, 0});
  EXPECT_FALSE(r.line->enabled()) << "hidden by the shot";
}

INSTANTIATE_TEST_SUITE_P(Ends, LaserSight,
                         ::testing::Values(LaserCase{"Wall", false, 1.8f}, LaserCase{"EnemyFirst", true, -5 + 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// Hiding the line belongs to the shot, not to letting go of the pointer.
TEST(LaserSightHide, AReleaseThatFiresNothingLeavesTheLine) {
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  r.Press({-4, 1});
  r.Drag({-4, 1});
  r.Release({5, 0});  // outside the area: no shot
  EXPECT_TRUE(r.line->enabled());
}

// ---- the arm ----

struct AimCase {
  eng::Vector2 pointer;
  float angle;  // z in degrees, as eulerAngles reports it (0..360)
};

TEST(ArmAim, PointsItsDownAxisAtThePointer) {
  const AimCase cases[] = {
      {{-6, -3}, 0},     // straight below: no turn
      {{-3, 0}, 90},     // to the right
      {{-6, 3}, 180},    // above
      {{-9, 0}, 270},    // to the left
      {{-6, 0}, 270},    // on the pivot: atan2(0, 0) = 0, so -90
  };
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  for (const auto& c : cases) {
    // After the first case shooting stays off, so the later cases also show that aiming does not
    // depend on canShot.
    r.Press(c.pointer);
    r.Drag(c.pointer);
    float z = r.arm->transform()->eulerAngles().z;
    // Folds a negative angle into the table's range: -90 becomes 270, while 90 stays 90.
    EXPECT_NEAR(std::fmod(z + 360, 360), c.angle, 0.05f) << c.pointer.x << "," << c.pointer.y;
    EXPECT_TRUE(r.marker->activeSelf());
    EXPECT_NEAR(r.marker->transform()->position().x, c.pointer.x, 1e-3f);
    r.gm->canShot = false;  // keep the shots for the next case
    r.Release(c.pointer);
  }
}

TEST(ArmAim, OverAWidgetNothingMovesOutsideTheAreaTheMarkerHides) {
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  r.h.Step();
  EXPECT_FALSE(r.marker->activeSelf()) << "hidden at the start";
  r.Press({-3, 0});
  r.Drag({-3, 0});
  ASSERT_TRUE(r.marker->activeSelf());
  // This point is also inside the fire area, so it is the widget that freezes both marker and arm;
  // the marker stays visible at its last place.
  r.Drag({-13.5f, 7.5f});  // over the button
  EXPECT_TRUE(r.marker->activeSelf());
  EXPECT_NEAR(r.marker->transform()->position().x, -3, 1e-3f);
  EXPECT_NEAR(r.arm->transform()->eulerAngles().z, 90, 0.05f);
  r.Drag({5, 0});  // outside the fireable area
  EXPECT_FALSE(r.marker->activeSelf());
  EXPECT_NEAR(r.arm->transform()->eulerAngles().z, 90, 0.05f) << "keeps its angle";
}

// ---- switching ----

TEST(Switching, ButtonsSwitchOnceRestartShowsBackgroundsKeepsWeapon) {
  eng::testing::Harness h;
  ChangeWeapon* cw;
  eng::GameObject *g2, *nb;
  std::vector<eng::GameObject*> weapons;
  {
    eng::Staging staging;
    g2 = eng::GameObject::Create("Gun2Background");
    nb = eng::GameObject::Create("NadeBackground");
    auto* arm = eng::GameObject::Create("ArmWithGun");
    auto* holder = eng::GameObject::Create("Holder", arm->transform());
    // The order of creation is the order of the weapon indices: Gun is 0, Gun (1) is 1 and Nade is
    // 2. The two backgrounds are never assigned to the component, which has to find them itself.
    for (const char* n : {"Gun", "Gun (1)", "Nade"}) weapons.push_back(eng::GameObject::Create(n, holder->transform()));
    cw = arm->AddComponent<ChangeWeapon>();
    cw->weaponHolder = holder;
  }
  h.Step();
  EXPECT_EQ(cw->totalWeapon, 3);
  EXPECT_TRUE(weapons[0]->activeSelf());
  EXPECT_FALSE(weapons[1]->activeSelf());
  EXPECT_FALSE(g2->activeSelf());
  EXPECT_TRUE(h.log.Contains("Gun2Background đã được tìm thấy và thiết lập lại."));
  cw->SwitchToGun2();
  EXPECT_TRUE(weapons[1]->activeSelf());
  EXPECT_FALSE(weapons[0]->activeSelf());
  EXPECT_TRUE(g2->activeSelf());
  // Hidden by hand so that a repeated switch that did any work would give itself away by showing
  // it again.
  g2->SetActive(false);
  cw->SwitchToGun2();  // already active: nothing, not even the background
  EXPECT_FALSE(g2->activeSelf());
  cw->SwitchToNade();
  EXPECT_EQ(cw->currentGun.get(), weapons[2]);
  EXPECT_TRUE(nb->activeSelf());
  // Both backgrounds come back while index 2, the grenade, stays selected; only
  // SwitchToFirstWeapon below returns to index 0 and hides them.
  cw->PrepareForNextLevel();
  EXPECT_TRUE(g2->activeSelf());
  EXPECT_TRUE(nb->activeSelf());
  EXPECT_EQ(cw->currentWeaponIndex, 2);
  cw->SwitchToFirstWeapon();
  EXPECT_TRUE(weapons[0]->activeSelf());
  EXPECT_FALSE(g2->activeSelf());
  EXPECT_FALSE(nb->activeSelf());
}

}  // namespace
