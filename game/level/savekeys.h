#pragma once
#include <optional>
#include <string>
#include <string_view>

// The saved game state. Everything the game remembers between runs lives in
// the preference store under these keys; the strings are a persisted format
// and must never change.
enum class GameMode { Classic, Hostage, Nade, FriendlyFire };

namespace SaveKeys {

inline constexpr const char* kSelectedMode = "SelectedMode";
inline constexpr const char* kCurrentMoney = "CurrentMoney";
inline constexpr const char* kSelectedSkin = "SelectedSkin";
inline constexpr const char* kBazookaCurrentAmmo = "BazookaCurrentAmmo";
inline constexpr const char* kCurrentNadeNumber = "CurrentNadeNumber";
inline constexpr const char* kCurrentReloadTime = "CurrentReloadTime";
inline constexpr const char* kDataTransferred = "DataTransferred";

// "Classic", "Hostage", "Nade", "FriendlyFire": the values of "SelectedMode".
const char* ModeText(GameMode mode);
// Exact, case-sensitive; anything else is none.
std::optional<GameMode> ParseMode(std::string_view text);

// Levels per mode as the menus count them.
int LevelCount(GameMode mode);

// "Level7_Win", "HLevel7_Win", "NLevel7_Win", "FLevel7_Win".
std::string WinKey(GameMode mode, int level);
// "Lv7", "HLv7", "NLv7", "FLv7".
std::string StarKey(GameMode mode, int level);
// "Lv", "HLv", "NLv", "FLv": what the level number follows in a stars key.
std::string StarKeyPrefix(GameMode mode);
// "SelectedLevel", "SelectedHostageLevel", "SelectedNadeLevel", "SelectedFFLevel".
const char* SelectedLevelKey(GameMode mode);
std::string SkinKey(int index);         // "Skin_" + i
std::string ButtonStateKey(int index);  // "ButtonState_" + i

// Hostage progress used to live under Classic keys 65..96. The menu
// controller runs this once when it is created: it copies those keys to the
// Hostage keys 1..32, deletes the old ones, marks the store and saves it.
// Runs only while "DataTransferred" reads 0.
void TransferAndDeletePrefs();

// What choosing a level does: writes the mode's selected-level key, then
// "SelectedMode", and saves the store. The caller loads the level scene.
void WriteSelection(GameMode mode, int level);

}  // namespace SaveKeys
