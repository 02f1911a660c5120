// Scene 0 until the real menu lands: the game's title, a play button that
// opens the first level not yet won, and a button per shipped level.
#include <string>

#include "content/levelfile.h"
#include "content/levelscene.h"
#include "content/quitprompt.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/level/savekeys.h"

using namespace eng;
using namespace uikit;

namespace content {

// Plays a level of a mode, by a text "Mode:number".
class PlaceholderMenu : public Behaviour {
  ENG_COMPONENT(PlaceholderMenu)

 public:
  void Awake() override { SaveKeys::TransferAndDeletePrefs(); }
  void Play(const std::string& what) {
    // "Hostage:12" splits into the mode "Hostage" and level 12. Text without a colon is ignored,
    // and atoi makes a number part that is not numeric 0.
    auto colon = what.find(':');
    if (colon == std::string::npos) return;
    PlayLevel(what.substr(0, colon), std::atoi(what.c_str() + colon + 1));
  }
};

namespace {

// A level with no saved entry reads as 0 and so counts as not won.
bool Won(GameMode mode, int n) { return PlayerPrefs::GetInt(SaveKeys::WinKey(mode, n), 0) == 1; }

// With levels 1 and 2 of 3 won this gives 3, and with all 3 won it stays on 3, the last. A count
// of 0 gives 1, so the caller still gets a level number.
int FirstNotWon(GameMode mode, int count) {
  for (int n = 1; n <= count; ++n)
    if (!Won(mode, n)) return n;
  return count > 0 ? count : 1;
}

void LevelRow(Transform* parent, PlaceholderMenu* menu, GameMode mode, int count, float y, Color colour) {
  const std::string modeText = SaveKeys::ModeText(mode);
  Label(Node(modeText + "Caption", parent, {0.5f, 1}, {600, 70}, {0, y}), L(modeText), 52, Color::white());
  const int perRow = 8;
  for (int n = 1; n <= count; ++n) {
    int row = (n - 1) / perRow, col = (n - 1) % perRow;
    // Winning a level opens the next one. Level 1 is tested first, so no key is asked for a level
    // 0.
    bool open = n == 1 || Won(mode, n - 1);
    // Centres the eight columns: column 0 lies at -3.5 * 190 = -665 and column 7 at 665. Level 10
    // falls in row 1, column 1, 160 below the first row.
    Vector2 at{(col - (perRow - 1) / 2.0f) * 190, y - 130 - row * 160.0f};
    Button* b = MakeButton(modeText + std::to_string(n), parent, {0.5f, 1}, {160, 140}, at, std::to_string(n),
                           open ? colour : kGrey, 54);
    b->interactable = open;
    if (open) b->onClick.AddPersistentListener(menu, "Play", modeText + ":" + std::to_string(n));
    // A saved 2 gives two full stars and an empty one.
    int stars = PlayerPrefs::GetInt(SaveKeys::StarKey(mode, n), 0);
    for (int s = 0; s < 3; ++s) {
      GameObject* star = Node("Star", b->transform(), {0.5f, 0}, {40, 40}, {(s - 1) * 42.0f, 4});
      Picture(star, Sprites::Get(s < stars ? "star" : "star_empty"));
    }
  }
}

}  // namespace

void BuildPlaceholderMenu() {
  Staging staging;
  CreateMainCamera(Color::Hex(0x2f6fc0), Color::Hex(0x1b2f5a));

  GameObject* canvas = uikit::Canvas("Canvas", 0);
  auto* menu = canvas->AddComponent<PlaceholderMenu>();
  Transform* ct = canvas->transform();
  Label(Node("Title", ct, {0.5f, 1}, {1200, 160}, {0, -100}), "RICOCHET", 130, Color::Hex(0xffe14a));
  int classic = levelfile::CountLevels(GameMode::Classic);
  int hostage = levelfile::CountLevels(GameMode::Hostage);
  Button* play = MakeButton("PlayButton", ct, {0.5f, 0}, {420, 130}, {0, 20}, L("Play"), kGreen, 68);
  // The level is worked out once, while the menu is built; a later win changes this button only
  // when the menu is built again.
  play->onClick.AddPersistentListener(menu, "Play", "Classic:" + std::to_string(FirstNotWon(GameMode::Classic, classic)));
  LevelRow(ct, menu, GameMode::Classic, classic, -230, kBlue);
  LevelRow(ct, menu, GameMode::Hostage, hostage, -640, kOrange);
  AddQuitPrompt(ct);
}

}  // namespace content

ENG_REGISTER(Game, "content", content::PlaceholderMenu, eng::Behaviour) {
  // The buttons name this method by the string "Play", so the two spellings have to stay the same.
  t.Method("Play", &content::PlaceholderMenu::Play);
}
