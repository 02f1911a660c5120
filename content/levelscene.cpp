/*
 * Builds the level scene and starts a chosen level in it. BuildLevelScene passes one
 * LevelSceneParts through a fixed list of sections; each stores what it made there and later ones
 * read it, so the interface comes before the managers that point to it, and the button bindings
 * come last. PlayLevel checks a request, saves the selection and loads scene 1, which runs that
 * builder. The scenes must therefore be registered before PlayLevel is used.
 */
#include "content/levelscene.h"

#include "content/buildonshow.h"
#include "content/levelbuilder.h"
#include "content/levelcurtain.h"
#include "content/levelhint.h"
#include "content/levelsceneparts.h"
#include "content/levelshortcuts.h"
#include "content/menuscene.h"
#include "content/templates.h"
#include "content/templates/registry.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/core/scene.h"
#include "engine/input/playerinput.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "game/level/gamemanager.h"
#include "game/level/levelmanager.h"
#include "game/level/physicslayers.h"
#include "engine/render/animator.h"
#include "engine/ui/canvasgroup.h"
#include "game/level/iconhandler.h"
#include "game/menu/chapterpanelmanager.h"
#include "game/menu/stardisplay.h"
#include "game/weapons/inputmanager.h"
#include "tools/debugdraw/collideroverlay.h"
#include "game/weapons/camerashake.h"

using namespace eng;
using namespace uikit;

namespace content {

namespace {

void BuildWorld(LevelSceneParts&) {
  CreateMainCamera(Color::Hex(0x9fd1f2), Color::Hex(0x4f8fd0));
  // CreateMainCamera returns nothing, so the camera is found again by its tag; the call above must
  // come first.
  GameObject::FindWithTag("MainCamera")->AddComponent<CameraShake>();

  AddLevelShortcuts();
  AddLevelCurtain();
  debugdraw::AddColliderOverlay();
  auto* input = GameObject::Create("InputManager");
  input->AddComponent<PlayerInput>();
  input->AddComponent<InputManager>();
}

// Copies pointers out of the parts, so the HUD, all the panels and the transition must be built by
// now; s.win.next is even dereferenced. It sets s.gm, which BindButtons needs.
void BuildGameManager(LevelSceneParts& s) {
  auto* gmGo = GameObject::Create("GameManager");
  s.gm = gmGo->AddComponent<GameManager>();
  s.gm->win = s.win.root;
  s.gm->lose = s.lose.root;
  s.gm->reloadText = s.hud.reloadText;
  s.gm->moneyEarnedText = s.win.moneyEarned;
  s.gm->economyManagerTemplate = templates::Load("EconomyManager");
  s.gm->backgroundUI = s.hud.group;
  // The indices follow the name lists in BuildAddPanels and BuildTutorials.
  s.gm->addBazookaPanel = s.adds[0];
  s.gm->addNadePanel = s.adds[1];
  s.gm->addBulletPanel = s.adds[2];
  s.gm->addSkipPanel = s.adds[3];
  s.gm->transitionAnim = s.transition;
  s.gm->tutorialPanel = s.tutorials[0];
  s.gm->tutorialHostagePanel = s.tutorials[1];
  s.gm->tutorialNadePanel = s.tutorials[2];
  s.gm->tutorialFFPanel = s.tutorials[3];
  s.gm->winButton = s.win.next->gameObject();
  s.gm->starDisplay = s.win.stars;
}

void BuildLevelManager(LevelSceneParts& s) {
  auto* lmGo = GameObject::Create("LevelManager");
  s.lm = lmGo->AddComponent<LevelManager>();
  // The order counts: the shot row is entry 0 and the grenade row entry 1.
  s.lm->iconHandler = {s.hud.shotRow, s.hud.nadeRow};
  s.lm->chapterPanelManager = s.chapters;
  // A new mode needs an entry in this list and a case below; without the entry its levels are
  // never loaded, and without the case they are loaded but stored nowhere.
  for (GameMode mode : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire}) {
    const ModeLevels& levels = LoadModeLevels(mode);
    switch (mode) {
      // The comma joins the two assignments into one statement, so templates and shot limits are
      // set together for each mode.
      case GameMode::Classic: s.lm->levelTemplates = levels.templates, s.lm->maxNumberOfShoots = levels.shots; break;
      case GameMode::Hostage: s.lm->hostageLevelTemplates = levels.templates, s.lm->hostageMaxNumberOfShoots = levels.shots; break;
      case GameMode::Nade: s.lm->nadeLevelTemplates = levels.templates, s.lm->nadeMaxNumberOfShoots = levels.shots; break;
      case GameMode::FriendlyFire: s.lm->ffLevelTemplates = levels.templates, s.lm->ffMaxNumberOfShoots = levels.shots; break;
    }
  }
  s.lm->addAmmoButton = s.hud.addAmmo;
  s.lm->addNadeButton = s.hud.addNade;
  s.lm->switchBazookaButton = s.hud.switchBazooka;
  s.lm->switchNadeButton = s.hud.switchNade;
  s.lm->ammoText = s.hud.ammoText;
  s.lm->nadeText = s.hud.nadeText;
  s.lm->weaponButtons = s.hud.weaponButtons;
  s.lm->gun2Background = s.hud.gun2Background;
  s.lm->nadeBackground = s.hud.nadeBackground;
}

// Scene listeners: they survive the loader's re-wiring.
void BindButtons(LevelSceneParts& s) {
  s.hud.menu->onClick.AddPersistentListener(s.gm, &GameManager::LoadMenu);
  s.hud.restart->onClick.AddPersistentListener(s.gm, &GameManager::RestartGame);
  // Both the method and the panel getter are given by name here, so the compiler does not notice
  // when one is renamed in GameManager. Unlike the lose panel's skip button, which calls SkipLevel
  // directly, this one first opens the offer.
  s.hud.skip->onClick.AddPersistentListener(s.gm, "TurnOnAddPanel", "GetSkipPanel");
  s.hud.reload->onClick.AddPersistentListener(s.gm, &GameManager::PlusBullet);
  s.hud.addReload->onClick.AddPersistentListener(s.gm, "TurnOnAddPanel", "GetBulletPanel");
  s.win.doubleMoney->onClick.AddPersistentListener(s.gm, &GameManager::MultiplyMoney);
  s.win.menu->onClick.AddPersistentListener(s.gm, &GameManager::LoadMenu);
  s.win.restart->onClick.AddPersistentListener(s.gm, &GameManager::RestartGame);
  s.win.next->onClick.AddPersistentListener(s.gm, &GameManager::NextLevel);
  s.lose.menu->onClick.AddPersistentListener(s.gm, &GameManager::LoadMenu);
  s.lose.restart->onClick.AddPersistentListener(s.gm, &GameManager::RestartGame);
  s.lose.skip->onClick.AddPersistentListener(s.gm, &GameManager::SkipLevel);
  // The callbacks below run when a panel is first shown, long after BuildLevelScene has returned
  // and its parts are gone. They therefore capture the manager pointer and the index by value;
  // capturing s would leave a dangling reference.
  GameManager* gm = s.gm;
  for (int i = 0; i < 4; ++i) {
    BuildOnFirstShow(s.adds[i], [gm, i](GameObject* root) {
      AddCard card = FillAddPanel(root, i);
      // The numbers are positions in the list in BuildAddPanels: 2 is the extra shots panel and 3
      // the skip panel.
      if (i == 2) card.action->onClick.AddPersistentListener(gm, &GameManager::WatchReloadVideo);
      if (i == 3) card.action->onClick.AddPersistentListener(gm, &GameManager::SkipLevel);
      card.close->onClick.AddPersistentListener(gm, &GameManager::TurnOffAddPanel);
    });
    BuildOnFirstShow(s.tutorials[i], [gm, i](GameObject* root) {
      FillTutorial(root, i)->onClick.AddPersistentListener(gm, &GameManager::TurnOffInstructionPanel);
    });
  }
}

// The level scene, section by section, in the order its objects are made
// (which is the order their components run in). A new part of the scene is
// one more entry.
using Section = void (*)(LevelSceneParts& s);
// Some places in this order are fixed by data: BuildLevelHud sets the canvas the panels hang from,
// BuildChapterIntro must come after BuildTutorials to cover them, and BindButtons uses the manager
// made by BuildGameManager. Put a new section after whatever it reads from the parts.
const Section kSections[] = {BuildWorld,     BuildLevelHud,   BuildWinPanel,    BuildLosePanel,    BuildAddPanels, BuildTutorials,
                             BuildShotHint,  BuildLevelSettings, BuildChapterIntro, BuildTransition, BuildGameManager, BuildLevelManager, BindButtons};

}  // namespace

// The lower colour comes first in the arguments; swapping the two turns the background gradient
// upside down.
void CreateMainCamera(Color bottom, Color top) {
  auto* camGo = GameObject::Create("Main Camera");
  camGo->SetTag("MainCamera");
  camGo->transform()->SetPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographicSize = 8;
  cam->backgroundColor = bottom;
  cam->backgroundTopColor = top;
}

void BuildLevelScene() {
  Staging staging;
  // Lives only for this call, so whatever is needed during play has to be copied into a component,
  // as the two managers do.
  LevelSceneParts parts;
  for (Section section : kSections) section(parts);
}

// Returns false without touching the saved selection when the mode or level is refused. error may
// be null, in which case the reason is dropped.
bool PlayLevel(const std::string& modeText, int level, std::string* error) {
  auto mode = SaveKeys::ParseMode(modeText);
  if (!mode) {
    if (error) *error = "unknown mode '" + modeText + "' (Classic, Hostage, Nade or FriendlyFire)";
    return false;
  }
  // Only levels that ship with a file: the mode's full range would start an
  // empty level.
  const int shipped = levelfile::CountLevels(*mode);
  // Levels count from 1. With 30 shipped, 30 is accepted and 31 refused; with none shipped every
  // number is refused, and the message says so instead of giving a range.
  if (level < 1 || level > shipped) {
    if (error) {
      *error = "there is no " + modeText + " level " + std::to_string(level) + ": ";
      *error += shipped > 0 ? modeText + " has levels 1–" + std::to_string(shipped) : modeText + " has no levels yet";
    }
    return false;
  }
  // The scene's builder takes no arguments, so the choice has to be saved before the load.
  SaveKeys::WriteSelection(*mode, level);
  SceneManager::LoadScene(1);
  return true;
}

void RegisterLevelScene() {
  // The scene loads templates by name while it is built, so they have to be registered before it
  // is first loaded.
  RegisterTemplates();
  // PlayLevel loads the scene by this same number; change both together. The callback is only
  // stored here, and nothing is built until the scene loads.
  SceneManager::RegisterScene(1, "Level", [] { BuildLevelScene(); });
}

void RegisterGameScenes() {
  PhysicsLayers::Install();
  RegisterLevelScene();
  SceneManager::RegisterScene(0, "Menu", [] { BuildMenuScene(); });
}

}  // namespace content
