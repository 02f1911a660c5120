// The level scene's first drawn picture already shows its level and the
// level's own HUD.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime.h"
#include "engine/render/rendersystem.h"
#include "game/level/iconhandler.h"
#include "tests/game/level/shipped_rig.h"

namespace {

// Looks at the scene in every frame's drawing phase, as the window would draw it.
struct DrawWatch : eng::Subsystem {
  int drawn = 0;
  bool levelThere = false;
  int iconsShown = -1;
  bool markerShown = true;
  void Render() override {
    if (eng::RenderSystem::holdPicture || drawn++ > 0) return;
    LevelManager* lm = LevelManager::Instance.get();
    levelThere = lm && lm->currentLevelInstance;
    iconsShown = 0;
    if (lm && lm->activeIconHandler)
      for (auto& icon : lm->activeIconHandler->icons) iconsShown += icon && icon->gameObject()->activeInHierarchy();
    auto* marker = eng::GameObject::Find("icon_target");
    markerShown = marker != nullptr;
  }
};

TEST(FirstPicture, ShowsTheLevelWithItsOwnShotIcons) {
  shipped::Play p;
  auto watch = std::make_shared<DrawWatch>();
  eng::Runtime::Get().AddSubsystem(watch);
  SaveKeys::WriteSelection(GameMode::Classic, 2);
  eng::SceneManager::LoadSceneNow(1);
  p.h.Step(5);
  ASSERT_GT(watch->drawn, 0) << "the picture was never let go";
  EXPECT_TRUE(watch->levelThere) << "the first picture shows an empty sky";
  EXPECT_EQ(watch->iconsShown, p.gm()->maxNumberOfShoot) << "the first picture shows another row of shot icons";
  EXPECT_FALSE(watch->markerShown) << "the aim marker shows before any aim";
  EXPECT_FALSE(eng::RenderSystem::holdPicture);
}

}  // namespace
