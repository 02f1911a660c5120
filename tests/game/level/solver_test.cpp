// Level designer's aids, off by default: a probe of one level and a gallery
// of the level scene's moments. The solver itself is `ricochet --headless
// --solve LEVELFILE`.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "content/levelfile.h"
#include "engine/render/rendersystem.h"
#include "tests/game/level/shipped_rig.h"

namespace {
// Reads RICOCHET_SOLVE as mode folder and level number. For "classic/1" the slash is at index 7,
// so "classic" is compared with each mode's folder name and "1" becomes the level. A folder name
// that matches none leaves the mode at Classic.
TEST(LevelSolver, DISABLED_Probe) {
  const char* what = std::getenv("RICOCHET_SOLVE");
  std::string w = what ? what : "classic/1";
  auto slash = w.find('/');
  GameMode mode = GameMode::Classic;
  for (GameMode m : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    if (w.substr(0, slash) == levelfile::ModeFolder(m)) mode = m;
  int level = std::atoi(w.c_str() + slash + 1);
  shipped::Play p;
  bool opened = p.Open(mode, level);
  // Printed before the assertion, so a level that fails to open still shows its warnings and
  // errors.
  for (auto& l : p.h.log.lines())
    if (l.type != eng::LogType::Log) std::printf("%s\n", l.text.c_str());
  ASSERT_TRUE(opened);
  std::printf("alive at start %d\n", p.AliveEnemies());
  // Nothing is fired in these five seconds, so a drop in the count or a loss comes from the level
  // itself.
  p.h.Advance(5);
  std::printf("alive after 5 s without a shot %d, lost %d\n", p.AliveEnemies(), p.gm()->hasLost);
  for (auto& l : p.h.log.lines())
    if (l.text.find("Damage") != std::string::npos || l.text.find("Health") != std::string::npos) std::printf("%s\n", l.text.c_str());
  // RICOCHET_AIM is one aim point as "x,y", such as "-3,-2.5". Without it the probe ends here, and
  // the picture is written only when an aim and an output folder are both given.
  const char* aim = std::getenv("RICOCHET_AIM");
  if (aim) {
    float x, y;
    std::sscanf(aim, "%f,%f", &x, &y);
    p.Shoot({x, y});
    p.h.Advance(1.6f);
    std::printf("after the shot at %.2f,%.2f: alive %d lost %d\n", x, y, p.AliveEnemies(), p.gm()->hasLost);
    if (const char* dir = std::getenv("RICOCHET_LEVEL_PNG_DIR")) eng::RenderToPng(std::string(dir) + "/probe.png", 1280, 720);
  }
}
}  // namespace

namespace {
// Pictures of the level scene's moments, for a look by eye:
//   RICOCHET_LEVEL_PNG_DIR=/tmp/shots test_game_level --gtest_also_run_disabled_tests --gtest_filter='*Gallery*'
TEST(LevelSolver, DISABLED_Gallery) {
  const char* dir = std::getenv("RICOCHET_LEVEL_PNG_DIR");
  ASSERT_TRUE(dir);
  std::string d = dir;
  shipped::Play p;
  // The selection has to be stored before the scene loads, because this test loads the scene
  // directly instead of going through Open().
  SaveKeys::WriteSelection(GameMode::Classic, 1);
  eng::SceneManager::LoadSceneNow(1);
  p.h.Advance(2.2f);
  eng::RenderToPng(d + "/gallery_chapter.png", 1280, 720);
  p.h.Advance(1.6f);
  eng::RenderToPng(d + "/gallery_tutorial.png", 1280, 720);
  p.gm()->TurnOffInstructionPanel();
  p.h.Step(3);
  eng::Vector2 aim{-3, -2.5f};
  // The pointer stays down while the aiming picture is taken; releasing it at the same point
  // fires, and 14 steps later the shot is still under way.
  p.h.PointerDown(p.Screen(aim));
  p.h.Step(4);
  eng::RenderToPng(d + "/gallery_aim.png", 1280, 720);
  p.h.PointerUp(p.Screen(aim));
  p.h.Step(14);
  eng::RenderToPng(d + "/gallery_flight.png", 1280, 720);
  p.h.Advance(6);
  // Uses up shots through the game manager without firing, to bring on the losing panel.
  p.gm()->UseShoot();
  p.gm()->UseShoot();
  p.h.Advance(3.5f);
  eng::RenderToPng(d + "/gallery_lose.png", 1280, 720);
  p.gm()->TurnOnAddPanel("GetSkipPanel");
  p.h.Step();
  eng::RenderToPng(d + "/gallery_skip.png", 1280, 720);
}
}  // namespace
