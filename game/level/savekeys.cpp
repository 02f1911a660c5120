/*
 * Builds the preference keys for each mode and writes the few values that must change together.
 * Modes differ by a one-letter prefix, which is empty for Classic, so Classic keys are the bare
 * form. The migration and WriteSelection() go through the same key builders as the readers, which
 * keeps both sides on one spelling.
 */
#include "game/level/savekeys.h"

#include "engine/prefs/playerprefs.h"

namespace SaveKeys {

const char* ModeText(GameMode mode) {
  switch (mode) {
    case GameMode::Hostage: return "Hostage";
    case GameMode::Nade: return "Nade";
    case GameMode::FriendlyFire: return "FriendlyFire";
    case GameMode::Classic: break;
  }
  return "Classic";
}

std::optional<GameMode> ParseMode(std::string_view text) {
  if (text == "Classic") return GameMode::Classic;
  if (text == "Hostage") return GameMode::Hostage;
  if (text == "Nade") return GameMode::Nade;
  if (text == "FriendlyFire") return GameMode::FriendlyFire;
  return std::nullopt;
}

// Fixed numbers, independent of how many templates LevelManager holds.
int LevelCount(GameMode mode) { return mode == GameMode::Classic ? 240 : 32; }

namespace {
const char* Prefix(GameMode mode) {
  switch (mode) {
    case GameMode::Hostage: return "H";
    case GameMode::Nade: return "N";
    case GameMode::FriendlyFire: return "F";
    case GameMode::Classic: break;
  }
  return "";
}
}  // namespace

std::string WinKey(GameMode mode, int level) {
  return std::string(Prefix(mode)) + "Level" + std::to_string(level) + "_Win";
}

std::string StarKeyPrefix(GameMode mode) { return std::string(Prefix(mode)) + "Lv"; }
std::string StarKey(GameMode mode, int level) { return StarKeyPrefix(mode) + std::to_string(level); }

const char* SelectedLevelKey(GameMode mode) {
  switch (mode) {
    case GameMode::Hostage: return "SelectedHostageLevel";
    case GameMode::Nade: return "SelectedNadeLevel";
    case GameMode::FriendlyFire: return "SelectedFFLevel";
    case GameMode::Classic: break;
  }
  return "SelectedLevel";
}

std::string SkinKey(int index) { return "Skin_" + std::to_string(index); }
std::string ButtonStateKey(int index) { return "ButtonState_" + std::to_string(index); }

void TransferAndDeletePrefs() {
  using eng::PlayerPrefs;
  // Classic also has levels 65 to 96, so a second run would move their results away and overwrite
  // Hostage 1 to 32.
  if (PlayerPrefs::GetInt(kDataTransferred, 0) != 0) return;
  for (int q = 65; q <= 96; ++q) {
    int p = q - 64;
    // For q = 70, p is 6: "Lv70" moves to "HLv6" and "Level70_Win" to "HLevel6_Win". A key that
    // was never set is written as 0.
    PlayerPrefs::SetInt(StarKey(GameMode::Hostage, p), PlayerPrefs::GetInt(StarKey(GameMode::Classic, q), 0));
    PlayerPrefs::SetInt(WinKey(GameMode::Hostage, p), PlayerPrefs::GetInt(WinKey(GameMode::Classic, q), 0));
    PlayerPrefs::DeleteKey(StarKey(GameMode::Classic, q));
    PlayerPrefs::DeleteKey(WinKey(GameMode::Classic, q));
  }
  // Marked only after all 32 levels are copied, and saved together with them.
  PlayerPrefs::SetInt(kDataTransferred, 1);
  PlayerPrefs::Save();
}

void WriteSelection(GameMode mode, int level) {
  eng::PlayerPrefs::SetInt(SelectedLevelKey(mode), level);
  eng::PlayerPrefs::SetString(kSelectedMode, ModeText(mode));
  eng::PlayerPrefs::Save();
}

}  // namespace SaveKeys
