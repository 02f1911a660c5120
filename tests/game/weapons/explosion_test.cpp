#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/findobjects.h"
#include "game/weapons/explosion.h"
#include "game/weapons/rocket.h"
#include "tests/game/weapons/blast_rig.h"

using blastrig::Blast;
using Explosion::Source;

namespace {

// Something of every kind in reach of a blast at the origin. The bomb and
// the grenade set off by it have a reach so small that their own sweeps
// catch only themselves.
struct Scene : Blast {
  Bom* bomb = nullptr;
  Nade* nade = nullptr;
  Enemy* enemy = nullptr;
  eng::Ref<eng::GameObject> crate;
  eng::Rigidbody2D* plain = nullptr;

  Scene() {
    bomb = MakeBomb({2, 0}, 0.1f);
    nade = MakeNade({-2, 0}, 0.1f, false);
    enemy = MakeRagdoll<Enemy>({0, 2}, 5, 1, "Enemy");
    crate = MakeCrate({0, -2});
    plain = MakePlain({2, 2});
    SetUp(GameMode::Classic, 3, 3);
  }
};

struct RuleCase {
  const char* name;
  Source source;
  bool withExplosive;
  bool nadeSetOff, enemyHarmed, plainPushed;
};

class SweepRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SweepRules, EachSourceTreatsEachKindAsTabled) {
  const RuleCase& c = GetParam();
  Scene s;
  eng::GameObject* src = nullptr;
  {
    eng::Staging staging;
    src = eng::GameObject::Create("Source");
  }
  switch (c.source) {
    case Source::Rocket: {
      auto* r = src->AddComponent<Rocket>();
      r->explosionEffect = s.explosions.Prefab("Boom");
      r->destroyVFXTemplate = s.breaks.Prefab("Splinters");
      s.AddExplosive(src);
      r->Explode();
      break;
    }
    case Source::Grenade: {
      src->AddComponent<eng::Rigidbody2D>();
      auto* n = src->AddComponent<Nade>();
      n->explosionEffect = s.explosions.Prefab("Boom");
      n->destroyVFXTemplate = s.breaks.Prefab("Splinters");
      if (c.withExplosive) n->explosive = s.AddExplosive(src);
      n->Explode();
      break;
    }
    case Source::Bomb: {
      auto* b = src->AddComponent<Bom>();
      b->radius = 5;
      b->explosionEffect = s.explosions.Prefab("Boom");
      b->destroyVFXTemplate = s.breaks.Prefab("Splinters");
      s.AddExplosive(src);
      b->Explode();
      break;
    }
  }
  // Every source sets the bomb off and breaks the crate.
  EXPECT_TRUE(s.bomb->hasExploded);
  EXPECT_EQ(s.breaks.made, 1);
  EXPECT_EQ(s.nade->hasExploded, c.nadeSetOff);
  EXPECT_EQ(s.enemy->isDied, c.enemyHarmed);
  EXPECT_EQ(s.gm->enemylist.empty(), c.enemyHarmed);
  // One effect for the source, one for the bomb, one for a grenade set off.
  EXPECT_EQ(s.explosions.made, 2 + (c.nadeSetOff ? 1 : 0));
  s.Settle();
  EXPECT_FALSE(s.crate) << "the crate is broken";
  EXPECT_EQ(s.plain->velocity().magnitude() > 1, c.plainPushed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SweepRules,
    ::testing::Values(RuleCase{"Rocket", Source::Rocket, true, false, true, true},
                      RuleCase{"Grenade", Source::Grenade, true, true, true, true},
                      // Without an explosive a grenade still breaks and sets
                      // off, but hurts and pushes nothing.
                      RuleCase{"GrenadeWithoutExplosive", Source::Grenade, false, true, false, false},
                      RuleCase{"Bomb", Source::Bomb, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BombChain, EveryBombInReachGoesOffOnceAndIsRemoved) {
  Blast b;
  // A row a unit apart, each within the next one's reach both ways.
  std::vector<Bom*> bombs;
  for (int i = 0; i < 4; ++i) bombs.push_back(b.MakeBomb({static_cast<float>(i), 0}, 1.5f));
  b.SetUp(GameMode::Classic, 3, 3);
  bombs[0]->Explode();
  bombs[0]->Explode();  // a second call does nothing
  for (auto* bomb : bombs) EXPECT_TRUE(bomb->hasExploded);
  EXPECT_EQ(b.explosions.made, 4);
  eng::Destroy(bombs[0]->gameObject());  // the caller removes the first
  b.h.Step();
  EXPECT_TRUE(eng::FindObjectsOfType<Bom>().empty());
}

TEST(GrenadeChain, TheFirstBlastSetsOffTheSecondAtOnce) {
  Blast b;
  b.SetUp(GameMode::Classic, 3, 3);
  // Handles: a grenade that went off removes itself, and a plain pointer
  // would then read freed memory.
  eng::Ref<Nade> first = b.MakeNade({0, 0}, 5, true);
  b.h.Advance(1);
  eng::Ref<Nade> second = b.MakeNade({3, 0}, 5, true);
  eng::Ref<Nade> far = b.MakeNade({9, 0}, 5, true);
  b.h.Advance(Nade::kFuse - 1.2f);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->hasExploded);
  b.h.Advance(0.3f);
  EXPECT_TRUE(!first || first->hasExploded);
  EXPECT_TRUE(!second || second->hasExploded) << "within 5 units: no waiting for its own fuse";
  ASSERT_TRUE(far);
  EXPECT_FALSE(far->hasExploded);
  EXPECT_EQ(b.explosions.made, 2);
}

struct CatchCase {
  const char* name;
  float health;
  int partsInReach;
  bool dies;
};

class EnemyCaught : public ::testing::TestWithParam<CatchCase> {};

TEST_P(EnemyCaught, FiftyPerColliderAndOutOfTheCountEitherWay) {
  const CatchCase& c = GetParam();
  Blast b;
  // The last part in reach sits at x = 4.6; the next one starts beyond 5.
  auto* enemy = b.MakeRagdoll<Enemy>({4.6f - Blast::kPartGap * static_cast<float>(c.partsInReach - 1), 0}, c.health, 3, "Enemy");
  b.SetUp(GameMode::Classic, 3, 3);
  ASSERT_EQ(b.gm->enemylist.size(), 1u);
  Bom* bomb = b.MakeBomb({0, 0}, 5);
  bomb->Explode();
  EXPECT_EQ(enemy->isDied, c.dies);
  if (!c.dies) {
    EXPECT_FLOAT_EQ(enemy->currentHealth, c.health - 50.0f * static_cast<float>(c.partsInReach));
  }
  EXPECT_TRUE(b.gm->enemylist.empty()) << "caught: no longer counts toward the win";
  EXPECT_EQ(b.deaths.made, c.partsInReach) << "a death effect at each collider caught";
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyCaught,
                         ::testing::Values(CatchCase{"WeakOnePart", 5, 1, true},
                                           CatchCase{"StrongOnePartSurvives", 120, 1, false},
                                           CatchCase{"StrongThreeParts", 120, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeathEffects, AChainSplashesEachPartOncePerFrame) {
  Blast b;
  auto* enemy = b.MakeRagdoll<Enemy>({1, 0}, 500, 2, "Enemy");
  b.SetUp(GameMode::Classic, 3, 3);
  std::vector<Bom*> bombs;
  for (int i = 0; i < 3; ++i) bombs.push_back(b.MakeBomb({-0.5f * static_cast<float>(i), 0}, 5));
  bombs[0]->Explode();
  EXPECT_FLOAT_EQ(enemy->currentHealth, 500 - 3 * 2 * 50) << "every blast still hurts every part";
  EXPECT_EQ(b.deaths.made, 2);
  b.h.Step();
  bombs.clear();
  b.MakeBomb({0, 0}, 5)->Explode();
  EXPECT_EQ(b.deaths.made, 4) << "a blast in a later frame splashes again";
}

TEST(HostageCaught, LosesTheLevelEvenWhenItSurvives) {
  Blast b;
  auto* hostage = b.MakeRagdoll<Hostages>({1, 0}, 100, 1, "Hostages");
  b.MakeRagdoll<Enemy>({20, 0}, 5, 1, "Enemy");
  b.SetUp(GameMode::Hostage, 3, 3);
  b.MakeBomb({0, 0}, 5)->Explode();
  EXPECT_FALSE(hostage->isDied);
  EXPECT_TRUE(b.gm->hasLost);
}

TEST(Push, SameStrengthAtEveryDistanceAndNoneAtTheCentre) {
  Blast b;
  auto* centre = b.MakePlain({0, 0});
  // Inside the bomb: a trigger, so only the blast could move it.
  centre->gameObject()->GetComponent<eng::Collider2D>()->SetIsTrigger(true);
  auto* near = b.MakePlain({1, 0});
  auto* edge = b.MakePlain({0, -4.95f});
  b.SetUp(GameMode::Classic, 3, 3);
  auto* bomb = b.MakeBomb({0, 0}, 5);
  bomb->Explode();
  eng::Destroy(bomb->gameObject());
  b.Settle();
  EXPECT_EQ(centre->velocity(), eng::Vector2(0, 0));
  EXPECT_GT(near->velocity().x, 1);
  EXPECT_LT(edge->velocity().y, -1);
  EXPECT_NEAR(near->velocity().magnitude(), edge->velocity().magnitude(), 1e-3f);
}

// Bombs going off together in one frame, all to the left of a barrel of
// mass 1: each push alone would speed it up by 800 x 0.02 = 16 units a second.
struct PileCase {
  const char* name;
  int bombs;
  float speed;
};

class PushesInOneFrame : public ::testing::TestWithParam<PileCase> {};

TEST_P(PushesInOneFrame, AddUpToTheSpeedCap) {
  const PileCase& c = GetParam();
  Blast b;
  auto* barrel = b.MakePlain({2, 0});
  b.SetUp(GameMode::Classic, 3, 3);
  std::vector<Bom*> bombs;
  for (int i = 0; i < c.bombs; ++i) bombs.push_back(b.MakeBomb({-0.1f * static_cast<float>(i), 0}, 5));
  bombs[0]->Explode();
  b.Settle();
  EXPECT_NEAR(barrel->velocity().x, c.speed, 0.05f);
  EXPECT_NEAR(barrel->velocity().y, 0, 1e-3f);

  // A blast in a later frame pushes afresh.
  float before = barrel->velocity().x;
  Bom* late = b.MakeBomb({barrel->position().x - 1, 0}, 5);
  late->Explode();
  b.Settle();
  EXPECT_NEAR(barrel->velocity().x, std::min(before + 16, before + Explosive::kMaxBlastSpeed), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Table, PushesInOneFrame,
                         ::testing::Values(PileCase{"One", 1, 16}, PileCase{"ThreeUnderTheCap", 3, 48},
                                           PileCase{"FourReachIt", 4, Explosive::kMaxBlastSpeed},
                                           PileCase{"TwentyStopThere", 20, Explosive::kMaxBlastSpeed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeathEffects, TheSettingHidesThemAndChangesNothingElse) {
  for (int setting : {1, 0}) {
    Blast b;
    eng::PlayerPrefs::SetInt("ButtonState_3", setting);
    auto* enemy = b.MakeRagdoll<Enemy>({1, 0}, 120, 1, "Enemy");
    b.SetUp(GameMode::Classic, 3, 3);
    Bom* bomb = b.MakeBomb({0, 0}, 5);
    b.h.Step();  // the explosive reads the setting when it first runs
    bomb->Explode();
    EXPECT_EQ(b.deaths.made, setting) << "setting " << setting;
    EXPECT_FLOAT_EQ(enemy->currentHealth, 70);
  }
}

}  // namespace
