/*
 * Plays the bazooka, the grenade throwers and the bonus buttons through simulated taps, then
 * checks projectiles, stored stock, labels and the active weapon. The Arsenal constructor writes
 * the stock to the preferences before it adds the weapons, and Ready then sets up the level and
 * runs one step, so a test changes weapon fields only after that. Firing from the stock sends the
 * player back to the gun, which is why tests select the weapon again before another shot. Adverts
 * are not shown: the rig collects them and a test grants the reward itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/button.h"
#include "game/weapons/addammobtn.h"
#include "game/weapons/nadeweapon.h"
#include "game/weapons/videohelppanel.h"
#include "tests/game/weapons/arsenal_rig.h"

using eng::PlayerPrefs;
using rangerig::Arsenal;

namespace {

// The enemy is added before SetUp so that the level starts with one. Returns its argument for
// chaining; the rig stays owned by the test.
Arsenal& Ready(Arsenal& a) {
  a.AddEnemies(1);
  a.SetUp(GameMode::Classic, 3, 3);
  a.h.Step();
  return a;
}

// ---- bazooka ----

TEST(Bazooka, FirstRunHasNoRocketsAndFiresNothing) {
  // -1 leaves the key unwritten, which is a different start from a stored 0.
  Arsenal a(-1, -1);
  Ready(a);
  a.changer->SwitchToGun2();
  a.Tap({-3, 2});
  EXPECT_EQ(a.bazooka->currentAmmo, 0);
  EXPECT_TRUE(a.All<Rocket>().empty());
  EXPECT_TRUE(a.Bullets().empty()) << "the gun is not active";
}

TEST(Bazooka, TheLastRocketStoresZeroDisarmsAndGoesBackToTheGun) {
  Arsenal a(1, -1);
  Ready(a);
  a.bazooka->SetAmmoText(a.ammoLabel);
  a.gm->canShot = false;  // the bazooka does not ask
  a.gm->useNumberOfShoot = 3;  // nor count level shots
  a.changer->SwitchToGun2();
  a.Tap({-3, 2});
  EXPECT_EQ(a.All<Rocket>().size(), 1u);
  // The default of -1 tells a zero that was really written from a key that is missing.
  EXPECT_EQ(PlayerPrefs::GetInt(Bazooka::AmmoKey, -1), 0);
  EXPECT_EQ(a.ammoLabel->text(), "0");
  EXPECT_FALSE(a.bazooka->canShoot);
  EXPECT_EQ(a.changer->currentWeaponIndex, 0);
  EXPECT_TRUE(a.gun->activeInHierarchy());
  EXPECT_EQ(a.gm->useNumberOfShoot, 3);
}

// Covers the two ways back to canShoot. Firing switches to the gun and deactivates the bazooka's
// object, which stops the running delay, so selecting the weapon must re-arm it or it would stay
// blocked.
TEST(Bazooka, ReArmsAfterItsDelayOrWhenSelectedAgain) {
  Arsenal a(5, -1);
  Ready(a);
  a.bazooka->shootDelay = 0.5f;
  a.changer->SwitchToGun2();
  a.Tap({-3, 2});
  EXPECT_FALSE(a.bazooka->canShoot) << "its re-arm stopped with its object";
  a.changer->SwitchToGun2();
  EXPECT_TRUE(a.bazooka->canShoot) << "selected again with rockets left";
  // Without a switcher to send it back, it waits out its delay.
  a.bazooka->changeWeapon = nullptr;
  a.Tap({-3, 2});
  EXPECT_FALSE(a.bazooka->canShoot);
  a.h.Advance(0.6f);
  EXPECT_TRUE(a.bazooka->canShoot);
  // Two shots from a stock of five; re-arming costs nothing.
  EXPECT_EQ(a.bazooka->currentAmmo, 3);
}

TEST(Bazooka, ARewardAddsThreeUpToTheCapAndClosesThePanel) {
  // The second pair overshoots on purpose: 9998 + 3 = 10001 is cut to 9999.
  for (auto [before, after] : {std::pair{0, 3}, std::pair{9998, 9999}}) {
    Arsenal a(before, -1);
    Ready(a);
    a.addPanels[0]->SetActive(true);
    // AddAmmo only asks for the video; the rockets arrive when its reward is granted.
    a.bazooka->AddAmmo(3);
    EXPECT_EQ(a.bazooka->currentAmmo, before) << "nothing before the video is watched";
    ASSERT_TRUE(a.Reward(LevelAds::Point::AddBazookaVideo));
    EXPECT_EQ(a.bazooka->currentAmmo, after);
    EXPECT_EQ(PlayerPrefs::GetInt(Bazooka::AmmoKey), after);
    EXPECT_TRUE(a.bazooka->canShoot);
    EXPECT_FALSE(a.addPanels[0]->activeSelf());
  }
}

TEST(Rocket, FliesNoseFirstAndExplodesAtItsFirstContact) {
  Arsenal a(2, -1);
  Ready(a);
  rangerig::Wall({-6, 1.6f}, {4, 0.3f});  // just above the muzzle
  a.changer->SwitchToGun2();
  // The tap is straight above the muzzle, so a rocket whose nose is its +Y axis needs no rotation
  // at all.
  a.Tap({-6, 5});
  auto rockets = a.All<Rocket>();
  ASSERT_EQ(rockets.size(), 1u);
  EXPECT_NEAR(rockets[0]->transform()->eulerAngles().z, 0, 1e-3f) << "straight up: +Y along the flight";
  a.h.Advance(0.5f);
  EXPECT_TRUE(a.All<Rocket>().empty()) << "blown up on the wall";
}

// ---- grenades ----

struct LineCase {
  float distance;  // from the hand to the pointer, in the plane
  float length;    // of the line
};

class AimLine : public ::testing::TestWithParam<LineCase> {};

// The camera sits 10 units in front of the hand: the line always points
// from the hand toward the pointer and grows with its distance.
TEST_P(AimLine, PointsTowardThePointerAndIsCapped) {
  // 0.6 and 0.8 form a unit vector, so the pointer lies exactly c.distance from the hand. The hand
  // is at (1, 1) rather than the origin to catch an end point given relative to the hand.
  const LineCase& c = GetParam();
  eng::Vector3 end;
  NadeThrower::AimLine({1, 1, 0}, {1 + c.distance * 0.6f, 1 + c.distance * 0.8f, -10}, 3.5f, end);
  eng::Vector2 q{end.x - 1, end.y - 1};
  EXPECT_NEAR(q.magnitude(), c.length, 1e-3f);
  if (c.length > 0) {
    EXPECT_NEAR(q.normalized().x, 0.6f, 1e-4f);
    EXPECT_NEAR(q.normalized().y, 0.8f, 1e-4f);
  }
}

// The expected length is d * (1 - 7 / sqrt(d * d + 100)), cut at 3.5. It gives about 0.63 for d =
// 2 and 1.87 for d = 5; d = 8 would give 3.63, so it is the first row to meet the cap.
INSTANTIATE_TEST_SUITE_P(Table, AimLine,
                         ::testing::Values(LineCase{0, 0}, LineCase{2, 2 * (1 - 7 / std::sqrt(104.0f))},
                                           LineCase{5, 5 * (1 - 7 / std::sqrt(125.0f))}, LineCase{8, 3.5f},
                                           LineCase{20, 3.5f}));

// What a level gives is counted in, fired first and never saved: once it is
// used up, the player's own stock goes down.
TEST(LevelStock, IsSpentFirstAndNeverSaved) {
  Arsenal a(2, 2, 1, 1);
  Ready(a);
  a.bazooka->SetAmmoText(a.ammoLabel);
  a.thrower->SetNadeText(a.nadeLabel);
  EXPECT_EQ(a.ammoLabel->text(), "3");
  EXPECT_EQ(a.nadeLabel->text(), "3");
  // The label starts at 2 stored + 1 from the level = 3. The first shot uses the level's one, so
  // the stored value stays at 2; the second takes it to 1. From then on label and stored value
  // agree.
  for (int stored : {2, 1}) {
    a.changer->SwitchToGun2();
    a.Tap({-3, 2});
    EXPECT_EQ(PlayerPrefs::GetInt(Bazooka::AmmoKey), stored);
    EXPECT_EQ(a.ammoLabel->text(), std::to_string(stored));
    a.h.Advance(0.6f);
    a.changer->SwitchToNade();
    a.Press({-3, 2 + 4});
    a.Release({-3, 2 + 4});
    EXPECT_EQ(PlayerPrefs::GetInt(ThrowNade::NadeKey), stored);
    EXPECT_EQ(a.nadeLabel->text(), std::to_string(stored));
  }
  // Two rounds with both weapons, and nothing has gone off yet.
  EXPECT_EQ(a.All<Rocket>().size() + a.All<Nade>().size(), 4u);
}

TEST(ThrowNade, ThrowsTowardThePointerSpendsAGrenadeAndGoesBackToTheGun) {
  Arsenal a(-1, 2);
  Ready(a);
  a.thrower->SetNadeText(a.nadeLabel);
  a.changer->SwitchToNade();
  // The hand is at (-6, 2), so this pointer is offset by (3, 4): 5 units away in the direction
  // (0.6, 0.8) expected of the velocity below.
  a.Press({-3, 2 + 4});
  EXPECT_TRUE(a.aimLine->enabled());
  a.Release({-3, 2 + 4});
  auto nades = a.All<Nade>();
  ASSERT_EQ(nades.size(), 1u);
  EXPECT_FALSE(a.aimLine->enabled());
  EXPECT_NEAR(nades[0]->transform()->position().y, 2, 0.2f) << "made at the hand";
  a.h.Step(3);
  eng::Vector2 v = nades[0]->rb->velocity();
  EXPECT_NEAR(v.normalized().x, 0.6f, 1e-3f);
  EXPECT_NEAR(v.normalized().y, 0.8f, 1e-3f);
  EXPECT_EQ(a.thrower->currentNadeNumber, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(ThrowNade::NadeKey), 1);
  EXPECT_EQ(a.nadeLabel->text(), "1");
  EXPECT_EQ(a.changer->currentWeaponIndex, 0);
  EXPECT_EQ(a.gm->useNumberOfShoot, 0) << "grenades from the stock are not level shots";
}

TEST(ThrowNade, FullLengthLinesThrowEquallyHardAndAPointerOnTheHandNotAtAll) {
  // Pointer distances from the hand: 9 and 10 both draw the full line.
  std::vector<float> forces;
  for (float d : {9.0f, 10.0f, 0.0f}) {
    Arsenal a(-1, 3);
    Ready(a);
    a.changer->SwitchToNade();
    // The hand is the origin of the offset. At 9 and 10 units the uncapped line would be about 4.3
    // and 5.1 long, both over 3.5, so the force must come out the same.
    a.Tap({-6 - d * 0.6f, 2 - d * 0.8f});
    ASSERT_EQ(a.All<Nade>().size(), 1u) << d;
    forces.push_back(a.thrower->throwForce);
    // A pointer on the hand still makes a grenade, but with no force; as it has no gravity either,
    // it just stays there.
    if (d == 0) {
      a.h.Step(3);
      EXPECT_EQ(a.All<Nade>()[0]->rb->velocity(), eng::Vector2(0, 0));
      EXPECT_NEAR(a.All<Nade>()[0]->transform()->position().y, 2, 1e-3f);
    }
  }
  EXPECT_FLOAT_EQ(forces[0], 20);
  EXPECT_FLOAT_EQ(forces[1], 20);
  EXPECT_FLOAT_EQ(forces[2], 0);
}

struct NoThrowCase {
  const char* name;
  int stock;
  eng::Vector2 release;
};

class ThrowsNothing : public ::testing::TestWithParam<NoThrowCase> {};

// The line appears on the press even when the stock is empty; whether anything is thrown is
// decided on release.
TEST_P(ThrowsNothing, AndHidesTheLine) {
  const NoThrowCase& c = GetParam();
  Arsenal a(-1, c.stock);
  Ready(a);
  a.changer->SwitchToNade();
  a.Press({-3, 5});
  ASSERT_TRUE(a.aimLine->enabled());
  a.Drag(c.release);
  a.Release(c.release);
  EXPECT_TRUE(a.All<Nade>().empty());
  EXPECT_FALSE(a.aimLine->enabled());
}

// The first row has stock and fails only by where it is released. The second is released away from
// the arm, so only its empty stock can stop it.
INSTANTIATE_TEST_SUITE_P(Table, ThrowsNothing,
                         ::testing::Values(NoThrowCase{"ReleasedOnTheArm", 3, {-6, 0}},
                                           NoThrowCase{"NoGrenadesLeft", 0, {-3, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NadeWeapon, EachThrowIsALevelShotAndNoneIsLeftAfterTheLast) {
  Arsenal a(-1, -1);
  a.AddEnemies(1);
  a.SetUp(GameMode::Nade, 3, 2);
  auto* thrower = a.gun->AddComponent<NadeWeapon>();
  // The gun's own weapon sits on the same object and would react to the same taps, so it is
  // switched off.
  a.weapon->SetEnabled(false);
  thrower->lineRenderer = a.aimLine;
  thrower->startPosition = a.hand;
  thrower->throwPoint = a.hand;
  thrower->nadeTemplate = eng::Prefab("Grenade", [] { return Arsenal::MakeNade(); });
  a.h.Step();
  // Three taps against a level set up for two shots: the third must neither throw nor raise the
  // count.
  for (int i = 0; i < 3; ++i) a.Tap({-3, 5});
  EXPECT_EQ(a.All<Nade>().size(), 2u);
  EXPECT_EQ(a.gm->useNumberOfShoot, 2);
  EXPECT_FALSE(a.aimLine->enabled());
}

TEST(Nade, ExplodesAtTheEndOfItsFuseAndNotOnContact) {
  Arsenal a(-1, -1);
  Ready(a);
  auto* go = Arsenal::MakeNade();
  go->transform()->SetPosition({3, 0});
  rangerig::Wall({3.5f, 0}, {0.3f, 4});
  go->GetComponent<eng::Rigidbody2D>()->SetVelocity({5, 0});
  auto* nade = go->GetComponent<Nade>();
  // The two advances bracket the fuse, ending 0.1 s before and 0.1 s after it. After the second
  // the grenade is gone, so it is searched for and not read through the old pointer.
  a.h.Advance(Nade::kFuse - 0.1f);
  EXPECT_FALSE(nade->hasExploded) << "bounced off the wall without going off";
  a.h.Advance(0.2f);
  EXPECT_TRUE(a.All<Nade>().empty());
}

TEST(RotateArm, SpinsOnceAroundAndEndsUnrotated) {
  Arsenal a(-1, -1);
  auto* spin = a.arm->AddComponent<RotateArm>();
  // At 720 degrees a second a full turn takes 0.5 s, so ten steps land inside it and another 0.5 s
  // goes past its end.
  spin->rotationSpeed = 720;
  a.arm->transform()->SetEulerAngles({0, 0, 30});
  spin->ArmRotate();
  a.h.Step(10);
  EXPECT_GT(std::abs(a.arm->transform()->eulerAngles().z - 30), 1) << "turning";
  a.h.Advance(0.5f);
  // The arm started at 30 degrees but ends at none: the spin resets the rotation and does not
  // restore the earlier one.
  EXPECT_EQ(a.arm->transform()->rotation(), eng::Quaternion::identity());
}

// ---- bonuses ----

TEST(Bonus, TheAmmoButtonAsksForThreeRockets) {
  Arsenal a(1, -1);
  Ready(a);
  auto* btn = eng::GameObject::CreateUI("AddAmmo", a.button->transform())->AddComponent<AddammoBtn>();
  btn->bazooka = a.bazooka;
  btn->OnPointerClick({});
  ASSERT_TRUE(a.Reward(LevelAds::Point::AddBazookaVideo));
  // One stored rocket plus the three from the reward.
  EXPECT_EQ(a.bazooka->currentAmmo, 4);
}

struct BonusCase {
  const char* name;
  VideoHelpPanel::BonusType bonus;
  int rocketsAfter, nadesAfter, shotsUsedAfter;
  bool advert;
};

class VideoBonus : public ::testing::TestWithParam<BonusCase> {};

// Starts with one of each weapon, two used shots and a running reload, so that a bonus touching
// the wrong value shows up in one of the three counts.
TEST_P(VideoBonus, RefillsThreeOrReloadsAtOnce) {
  const BonusCase& c = GetParam();
  Arsenal a(1, 1);
  Ready(a);
  a.gm->useNumberOfShoot = 2;
  a.gm->currentReloadTime = 5;
  eng::Button* button = a.button->AddComponent<eng::Button>();
  auto* panel = a.arm->AddComponent<VideoHelpPanel>();
  panel->bonus = c.bonus;
  panel->triggerButton = button;
  // The click comes after a step, so the panel has its bonus and button set and has run once by
  // then.
  a.h.Step();
  button->onClick.Invoke();
  EXPECT_EQ(a.ads.size(), 1u + (c.advert ? 1u : 0u));  // the level's start ad, then the bonus
  if (c.advert) a.ads.back().reward();
  EXPECT_EQ(a.bazooka->currentAmmo, c.rocketsAfter);
  EXPECT_EQ(a.thrower->currentNadeNumber, c.nadesAfter);
  EXPECT_EQ(a.gm->useNumberOfShoot, c.shotsUsedAfter);
}

// Rockets and grenades go from 1 to 4 after an advert and leave the used shots at 2. Reloading
// sets those to 0 on the click itself, with no advert.
INSTANTIATE_TEST_SUITE_P(
    Table, VideoBonus,
    ::testing::Values(BonusCase{"Rockets", VideoHelpPanel::BonusType::Bazooka, 4, 1, 2, true},
                      BonusCase{"Grenades", VideoHelpPanel::BonusType::Grenade, 1, 4, 2, true},
                      BonusCase{"Reload", VideoHelpPanel::BonusType::Reloading, 1, 1, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
