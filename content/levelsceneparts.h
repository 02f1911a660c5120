#pragma once
// The level scene is built by a table of sections (content/levelscene.cpp),
// each in its own small function. What one section makes and a later one
// needs (the controllers take the panels, the bindings take the buttons)
// is handed on in LevelSceneParts.
#include <array>

namespace eng {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Transform;
}  // namespace eng
class ChapterPanelManager;
class GameManager;
class IconHandler;
class LevelManager;
class StarDisplay;

namespace content {

struct LevelSceneParts {
  eng::Transform* canvas = nullptr;  // the HUD's canvas; every panel hangs from it

  struct Hud {
    eng::CanvasGroup* group = nullptr;
    IconHandler* shotRow = nullptr;
    IconHandler* nadeRow = nullptr;
    eng::Button* menu = nullptr;
    eng::Button* restart = nullptr;
    eng::Button* skip = nullptr;
    eng::Button* reload = nullptr;
    eng::Text* reloadText = nullptr;
    eng::Button* addReload = nullptr;
    eng::Button* switchBazooka = nullptr;
    eng::Text* ammoText = nullptr;
    eng::Button* addAmmo = nullptr;
    eng::Button* switchNade = nullptr;
    eng::Text* nadeText = nullptr;
    eng::Button* addNade = nullptr;
    eng::GameObject* weaponButtons = nullptr;
    eng::GameObject* gun2Background = nullptr;
    eng::GameObject* nadeBackground = nullptr;
  } hud;

  struct Win {
    eng::GameObject* root = nullptr;
    StarDisplay* stars = nullptr;
    eng::Text* moneyEarned = nullptr;
    eng::Button* doubleMoney = nullptr;
    eng::Button* menu = nullptr;
    eng::Button* restart = nullptr;
    eng::Button* next = nullptr;
  } win;

  struct Lose {
    eng::GameObject* root = nullptr;
    eng::Button* menu = nullptr;
    eng::Button* restart = nullptr;
    eng::Button* skip = nullptr;
  } lose;

  // The roots of the "more" panels (rockets, grenades, extra shots, skip)
  // and of the tutorials of level 1 (Classic, Hostage, Nade, FriendlyFire).
  // Most levels show none of them: their cards are made when first shown.
  std::array<eng::GameObject*, 4> adds{};
  std::array<eng::GameObject*, 4> tutorials{};

  ChapterPanelManager* chapters = nullptr;
  eng::Animator* transition = nullptr;
  GameManager* gm = nullptr;
  LevelManager* lm = nullptr;
};

// The sections, in the order they are built (content/levelhud.cpp and
// content/levelpanels.cpp).
void BuildLevelHud(LevelSceneParts& s);
void BuildWinPanel(LevelSceneParts& s);
void BuildLosePanel(LevelSceneParts& s);
void BuildAddPanels(LevelSceneParts& s);
void BuildTutorials(LevelSceneParts& s);
// The card of "more" panel `index` under its root, and its buttons.
struct AddCard {
  eng::Button* action = nullptr;
  eng::Button* close = nullptr;
};
AddCard FillAddPanel(eng::GameObject* root, int index);
// The card of tutorial `index` under its root; its OK button.
eng::Button* FillTutorial(eng::GameObject* root, int index);
void BuildChapterIntro(LevelSceneParts& s);
void BuildTransition(LevelSceneParts& s);
void BuildLevelSettings(LevelSceneParts& s);

}  // namespace content
