#include <gtest/gtest.h>

#include "engine/render/spriterenderer.h"
#include "game/weapons/camerashake.h"
#include "game/weapons/muzzleflash.h"
#include "tests/game/weapons/range_rig.h"

using rangerig::Range;

namespace {

// A blast shakes what is drawn, never where the next shot aims: the camera
// is back in place at the end of every frame.
TEST(CameraShake, ShakesOnlyBetweenDrawAndTheFrameEndAndCanBeSwitchedOff) {
  for (bool on : {true, false}) {
    Range r;
    auto* shake = r.cam->gameObject()->AddComponent<CameraShake>();
    shake->on = on;
    eng::Vector3 rest = r.cam->transform()->position();
    CameraShake::Shake(5);
    EXPECT_EQ(shake->trauma > 0, on);
    for (int i = 0; i < 30; ++i) {
      r.h.Step();
      ASSERT_EQ(r.cam->transform()->position(), rest) << "frame " << i;
    }
    EXPECT_EQ(shake->trauma, 0) << "it dies down";
  }
}

TEST(MuzzleFlash, EachShotFlashesAndKicksTheArmWhichComesBack) {
  Range r;
  r.AddEnemies(1);
  r.SetUp(GameMode::Classic, 3, 3);
  eng::SpriteRenderer* flash = nullptr;
  MuzzleFlash* kick = nullptr;
  {
    eng::Staging staging;
    flash = eng::GameObject::Create("Flash")->AddComponent<eng::SpriteRenderer>();
    kick = r.arm->AddComponent<MuzzleFlash>();
    kick->flash = flash;
    kick->kicked = r.arm->transform();
    kick->kickAxis = {0, -1, 0};
  }
  r.weapon->muzzleFlash = kick;
  r.h.Step();
  eng::Vector3 shoulder = r.arm->transform()->localPosition();
  EXPECT_FALSE(flash->enabled());
  r.Tap({-6, 4});  // straight up: the arm's barrel points up
  EXPECT_TRUE(flash->enabled());
  EXPECT_LT(r.arm->transform()->localPosition().y, shoulder.y) << "kicked back, away from the aim";
  r.h.Advance(0.3f);
  EXPECT_FALSE(flash->enabled());
  EXPECT_EQ(r.arm->transform()->localPosition(), shoulder);
}

}  // namespace
