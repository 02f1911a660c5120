/*
 * Runs levels in the one shared runtime, copies chosen frames into small textures and lays them
 * out with captions in a single PNG. RenderContactSheet takes one opening frame for each report,
 * while RenderPlaySequence plays the same shots twice, first to find the moments worth showing and
 * then to picture them. Both gather all their tiles before calling SaveSheet, because that resets
 * the runtime and with it the running level. Failures come back as false with a reason in `error`.
 */
#include "automation/contactsheet.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "automation/levelwatch.h"
#include "automation/session.h"
#include "content/levelfile.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"
#include "engine/render/painter.h"
#include "engine/render/rendersystem.h"
#include "engine/ui/text.h"
#include "game/level/gamemanager.h"

namespace automation {

namespace {

constexpr int kTileW = 480, kTileH = 270, kCaption = 56, kGap = 12, kColumns = 4, kTitle = 64;

// The running game, drawn small.
eng::Texture Picture() {
  eng::OffscreenTarget tile(kTileW, kTileH, 2);
  if (!tile.valid()) return {};
  tile.RenderFrame();
  return tile.ToTexture();
}

// The level as a player first sees it: set up, the chapter intro over.
eng::Texture OpeningFrame(GameMode mode, int level, std::string& error) {
  if (!StartLevel(mode, level, error)) return {};
  GameManager* gm = CurrentGameManager();
  // Stops as soon as the player may shoot, or after 900 frames, so a level that never gets there
  // is still pictured.
  for (int i = 0; i < 900 && gm && !gm->canShot; ++i) eng::Runtime::Get().Frame(kFrameTime);
  return Picture();
}

// A solved level 7 with 2 shots of a budget of 3, a share of 0.125 and a window of 1.5 reads "7
// 2/3 shots    12.5 %    1.5°". An unsolved one has no such figures to show.
std::string Caption(const SolveReport& r) {
  char b[160];
  if (!r.solved) {
    std::snprintf(b, sizeof b, "%d   no win%s", r.level, r.stability.stable ? "" : "   unstable");
  } else {
    std::snprintf(b, sizeof b, "%d    %zu/%d shots    %.1f %%    %.1f\u00b0%s", r.level, r.best.size(), r.budget,
                  r.firstShotShare * 100, r.minWindow(), r.stability.stable ? "" : "    unstable");
  }
  return b;
}

// Labels lay out with y up, as on a canvas; `at` is in the sheet's pixels
// (y down).
void Write(eng::Painter& p, eng::Text* label, const std::string& text, eng::Rect at, int size, eng::Color colour, float sheetHeight) {
  label->SetText(text);
  label->fontSize = size;
  label->color = colour;
  eng::Affine2 saved = p.transform();
  // Flips y about the sheet's height. In a sheet 1428 high, a box at y 12 and 48 high is handed to
  // the label at y 1368, and its edges at 1368 and 1416 land on pixels 60 and 12. The saved
  // transform goes back afterwards so that the pictures are not drawn upside down.
  p.SetTransform(eng::Affine2{1, 0, 0, -1, 0, sheetHeight});
  label->DrawUI(p, {at.x, sheetHeight - at.y - at.height, at.width, at.height}, 1);
  p.SetTransform(saved);
}

// A sheet of pictures with a caption under each and a title above them.
struct Tile {
  eng::Texture picture;
  std::string caption;
  bool warn = false;
};

bool SaveSheet(const std::vector<Tile>& tiles, const std::string& title, const std::string& path, std::string& error) {
  // Rounds up, so 5 tiles take 2 rows; the max keeps one row when there are no tiles.
  int rows = std::max(1, (static_cast<int>(tiles.size()) + kColumns - 1) / kColumns);
  // The width is 4 * 480 + 5 * 12 = 1980. With 16 tiles in 4 rows the height is 64 + 4 * 338 + 12
  // = 1428.
  int w = kColumns * kTileW + (kColumns + 1) * kGap, h = kTitle + rows * (kTileH + kCaption + kGap) + kGap;
  eng::OffscreenTarget sheet(w, h, 1);
  if (!sheet.valid()) {
    error = "no picture of " + std::to_string(w) + "x" + std::to_string(h);
    return false;
  }
  eng::Runtime::Get().Reset();  // the last level's objects are not part of the sheet
  eng::Painter& p = sheet.painter();
  p.Clear(eng::Color::Hex(0x1d1f24));
  // Created after the reset, which would otherwise take it away too. This one label is set anew
  // for the title and each caption.
  auto* labelObject = eng::GameObject::Create("Contact sheet label");
  auto* label = labelObject->AddComponent<eng::Text>();
  label->horizontalOverflow = eng::HorizontalWrapMode::Overflow;
  Write(p, label, title, {static_cast<float>(kGap), 12.0f, static_cast<float>(w - 2 * kGap), 48.0f}, 36, eng::Color::white(),
        static_cast<float>(h));
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Tile 5 falls in column 1 of row 1, at x = 12 + 492 = 504 and y = 64 + 338 = 402.
    float x = static_cast<float>(kGap + static_cast<int>(i % kColumns) * (kTileW + kGap));
    float y = static_cast<float>(kTitle + static_cast<int>(i / kColumns) * (kTileH + kCaption + kGap));
    p.DrawTexture(tiles[i].picture, {x, y, static_cast<float>(kTileW), static_cast<float>(kTileH)});
    Write(p, label, tiles[i].caption, {x + 4, y + kTileH + 8, static_cast<float>(kTileW - 8), 40.0f}, 28,
          tiles[i].warn ? eng::Color::Hex(0xff7060) : eng::Color::white(), static_cast<float>(h));
  }
  eng::DestroyImmediate(labelObject);
  std::error_code ec;
  // A folder that cannot be made does not throw; it shows up as a failed SavePng below.
  if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) std::filesystem::create_directories(parent, ec);
  if (!sheet.SavePng(path)) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

// The number of tiles aimed at, releases included. It is no upper limit, as every distinct release
// frame stays in even when there are more.
constexpr int kSequenceTiles = 12;

}  // namespace

std::vector<int> ChapterLevels(GameMode mode, int chapter) {
  std::vector<int> out;
  int count = levelfile::CountLevels(mode);
  // Chapter 2 covers levels 17 to 32, but with 20 levels on disk it yields 17 to 20, and chapter 3
  // yields none.
  for (int n = (chapter - 1) * kChapterLevels + 1; n <= chapter * kChapterLevels && n <= count; ++n) out.push_back(n);
  return out;
}

bool RenderContactSheet(const std::vector<SolveReport>& reports, const std::string& title, const std::string& path,
                        std::string& error) {
  std::vector<eng::Texture> frames;
  for (const SolveReport& r : reports) {
    frames.push_back(OpeningFrame(r.mode, r.level, error));
    if (!frames.back()) {
      // A reason already in `error` is kept; this text covers a picture that failed without giving
      // one.
      if (error.empty()) error = "the opening frame of level " + std::to_string(r.level) + " could not be drawn";
      return false;
    }
  }
  std::vector<Tile> tiles;
  for (size_t i = 0; i < reports.size(); ++i) {
    const SolveReport& r = reports[i];
    tiles.push_back({std::move(frames[i]), Caption(r), !r.passes()});
  }
  return SaveSheet(tiles, title + "    (level, fewest shots/budget, winning share, aim window)", path, error);
}

bool RenderPlaySequence(GameMode mode, int level, const std::vector<ReplayShot>& shots, const std::string& title,
                        const std::string& path, std::string& error) {
  // Once through to learn the moments (the releases, the outcome), then
  // again taking the pictures: the play is the same to the bit.
  if (!StartLevel(mode, level, error)) return false;
  Outcome outcome = PlayShots(shots, kFrameTime);
  std::vector<int64_t> releases;
  for (auto& s : LevelWatch::Get().shots()) releases.push_back(s.frame);
  int64_t first = releases.empty() ? 0 : releases.front(), last = outcome.frames;
  std::vector<int64_t> at = releases;
  // With 2 releases, 10 more moments are spread. From frame 100 to 600 they fall at 150, 200 and
  // so on up to 600, the outcome itself. With 12 or more releases none are added.
  int spread = kSequenceTiles - static_cast<int>(releases.size());
  for (int k = 1; k <= spread; ++k) at.push_back(first + (last - first) * k / spread);
  std::sort(at.begin(), at.end());
  // Each moment must appear once, since the callback below moves on by one entry for each picture.
  at.erase(std::unique(at.begin(), at.end()), at.end());

  if (!StartLevel(mode, level, error)) return false;
  std::vector<Tile> tiles;
  size_t next = 0;
  PlayShots(shots, kFrameTime, 900, nullptr, -1, [&] {
    int64_t f = LevelWatch::Get().levelFrame();
    // Testing for "not yet reached" rather than for equality means a moment that was stepped over
    // is still pictured at the next call.
    if (next >= at.size() || f < at[next]) return;
    ++next;
    // Only an exact release frame gets a shot number, its place in firing order: with releases at
    // 40 and 95, frame 95 is "shot 2".
    auto shot = std::find(releases.begin(), releases.end(), f);
    char b[96];
    std::snprintf(b, sizeof b, "frame %lld  %.2f s%s", static_cast<long long>(f), f * kFrameTime,
                  shot == releases.end() ? "" : ("   shot " + std::to_string(shot - releases.begin() + 1)).c_str());
    tiles.push_back({Picture(), b, false});
  });
  // The outcome comes from the first run, which holds for these pictures because both runs play
  // alike.
  if (!tiles.empty()) tiles.back().caption += "   " + outcome.outcome;
  return SaveSheet(tiles, title, path, error);
}

}  // namespace automation
