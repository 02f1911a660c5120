#include <gtest/gtest.h>

#include "engine/render/rendersystem.h"
#include "game/level/savekeys.h"
#include "tests/game/level/shipped_rig.h"
#include "tests/support/picture_compare.h"

namespace {

// The heaviest picture the game makes (the chapter intro fading in over the
// first level, with its backdrop, figures, HUD and panels) looks the same
// with the engine filling its shapes itself as with SDL's triangle path.
TEST(LevelPicture, TheChapterIntroLooksAsSdlDrawsIt) {
  shipped::Play p;
  SaveKeys::WriteSelection(GameMode::Classic, 1);
  eng::SceneManager::LoadSceneNow(1);
  p.h.Advance(1.0f);
  ASSERT_TRUE(p.ChapterShowing());
  auto frame = [](eng::OffscreenTarget& t) { t.RenderFrame(); };
  eng::Texture own = picture::Render(960, 540, 2, true, frame);
  eng::Texture sdl = picture::Render(960, 540, 2, false, frame);
  EXPECT_TRUE(picture::Alike(own, sdl, 2));
}

}  // namespace
