// A level designer's aid, off by default: finds aim points that win a level,
// shot by shot, and prints them as the level file's "solution".
//
//   RICOCHET_SOLVE=classic/7 test_game_level --gtest_also_run_disabled_tests --gtest_filter='*FindSolution*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/levelfile.h"
#include "engine/render/rendersystem.h"
#include "tests/game/level/shipped_rig.h"

namespace {

struct Outcome {
  bool lost = true;
  int alive = 1000;
};

Outcome Try(GameMode mode, int level, const std::vector<eng::Vector2>& shots) {
  shipped::Play p;
  Outcome o;
  if (!p.Open(mode, level)) return o;
  for (auto aim : shots) {
    if (p.gm()->hasWon || p.gm()->hasLost) break;
    p.Shoot(aim);
  }
  p.h.Advance(1.6f);  // deaths report through the 1.5 s check
  o.lost = p.gm()->hasLost;
  o.alive = p.AliveEnemies();
  return o;
}

TEST(LevelSolver, DISABLED_FindSolution) {
  const char* what = std::getenv("RICOCHET_SOLVE");
  ASSERT_TRUE(what) << "set RICOCHET_SOLVE=classic/7";
  std::string w = what;
  auto slash = w.find('/');
  GameMode mode = GameMode::Classic;
  for (GameMode m : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire})
    if (w.substr(0, slash) == levelfile::ModeFolder(m)) mode = m;
  int level = std::atoi(w.c_str() + slash + 1);
  float step = std::getenv("RICOCHET_SOLVE_STEP") ? std::atof(std::getenv("RICOCHET_SOLVE_STEP")) : 2.0f;

  eng::Resources::SetDataRoot(RICOCHET_SOURCE_DATA);
  auto data = levelfile::Load(mode, level);
  ASSERT_TRUE(data);
  eng::Vector2 shoulder{data->player.x + (data->playerFacingLeft ? -0.04f : 0.04f), data->player.y + 1.32f};

  std::vector<eng::Vector2> chosen;
  for (int shot = 0; shot < data->shots; ++shot) {
    std::vector<std::pair<float, Outcome>> results;
    for (float a = -180; a < 180; a += step) {
      float r = a * 3.14159265f / 180;
      eng::Vector2 aim{shoulder.x + 8 * std::cos(r), shoulder.y + 8 * std::sin(r)};
      // Tried exactly as it will be written to the file.
      aim.x = std::round(std::clamp(aim.x, -14.0f, 14.0f) * 100) / 100;
      aim.y = std::round(std::clamp(aim.y, -7.8f, 7.8f) * 100) / 100;
      auto shots = chosen;
      shots.push_back(aim);
      results.emplace_back(a, Try(mode, level, shots));
    }
    // The best score, and the middle of the longest run of angles that get it.
    int best = 1000;
    for (auto& [a, o] : results)
      if (!o.lost || o.alive == 0) best = std::min(best, o.lost ? 1000 : o.alive);
    ASSERT_LT(best, 1000) << "every shot loses";
    int runStart = -1, bestStart = 0, bestLen = 0;
    for (int i = 0; i <= static_cast<int>(results.size()); ++i) {
      bool good = i < static_cast<int>(results.size()) && !results[i].second.lost && results[i].second.alive == best;
      if (good && runStart < 0) runStart = i;
      if (!good && runStart >= 0) {
        if (i - runStart > bestLen) bestLen = i - runStart, bestStart = runStart;
        runStart = -1;
      }
    }
    float a = results[bestStart + bestLen / 2].first;
    float r = a * 3.14159265f / 180;
    eng::Vector2 aim{std::round(std::clamp(shoulder.x + 8 * std::cos(r), -14.0f, 14.0f) * 100) / 100,
                     std::round(std::clamp(shoulder.y + 8 * std::sin(r), -7.8f, 7.8f) * 100) / 100};
    chosen.push_back(aim);
    std::printf("shot %d: angle %.1f (run of %d), %d enemies left\n", shot + 1, a, bestLen, best);
    if (best == 0) break;
  }
  std::printf("\"solution\": [");
  for (size_t i = 0; i < chosen.size(); ++i) std::printf("%s[%.2f, %.2f]", i ? ", " : "", chosen[i].x, chosen[i].y);
  std::printf("]\n");
}

}  // namespace

namespace {
TEST(LevelSolver, DISABLED_Probe) {
  const char* what = std::getenv("RICOCHET_SOLVE");
  std::string w = what ? what : "classic/1";
  auto slash = w.find('/');
  GameMode mode = w.substr(0, slash) == "hostage" ? GameMode::Hostage : GameMode::Classic;
  int level = std::atoi(w.c_str() + slash + 1);
  shipped::Play p;
  bool opened = p.Open(mode, level);
  for (auto& l : p.h.log.lines())
    if (l.type != eng::LogType::Log) std::printf("%s\n", l.text.c_str());
  ASSERT_TRUE(opened);
  std::printf("alive at start %d\n", p.AliveEnemies());
  p.h.Advance(5);
  std::printf("alive after 5 s without a shot %d, lost %d\n", p.AliveEnemies(), p.gm()->hasLost);
  for (auto& l : p.h.log.lines())
    if (l.text.find("Damage") != std::string::npos || l.text.find("Health") != std::string::npos) std::printf("%s\n", l.text.c_str());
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
  SaveKeys::WriteSelection(GameMode::Classic, 1);
  eng::SceneManager::LoadSceneNow(1);
  p.h.Advance(2.2f);
  eng::RenderToPng(d + "/gallery_chapter.png", 1280, 720);
  p.h.Advance(1.6f);
  eng::RenderToPng(d + "/gallery_tutorial.png", 1280, 720);
  p.gm()->TurnOffInstructionPanel();
  p.h.Step(3);
  eng::Vector2 aim{-3, -2.5f};
  p.h.PointerDown(p.Screen(aim));
  p.h.Step(4);
  eng::RenderToPng(d + "/gallery_aim.png", 1280, 720);
  p.h.PointerUp(p.Screen(aim));
  p.h.Step(14);
  eng::RenderToPng(d + "/gallery_flight.png", 1280, 720);
  p.h.Advance(6);
  p.gm()->UseShoot();
  p.gm()->UseShoot();
  p.h.Advance(3.5f);
  eng::RenderToPng(d + "/gallery_lose.png", 1280, 720);
  p.gm()->TurnOnAddPanel("GetSkipPanel");
  p.h.Step();
  eng::RenderToPng(d + "/gallery_skip.png", 1280, 720);
}
}  // namespace
