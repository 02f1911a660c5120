#include "content/levelscene.h"
#include "content/levelshortcuts.h"

#include "content/helpers.h"
#include "content/levelbuilder.h"
#include "content/templates.h"
#include "content/templates/registry.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/input/playerinput.h"
#include "engine/prefs/playerprefs.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/spriterenderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/image.h"
#include "game/level/gamemanager.h"
#include "game/level/iconhandler.h"
#include "game/level/levelmanager.h"
#include "game/menu/chapterpanelmanager.h"
#include "game/menu/stardisplay.h"
#include "game/weapons/inputmanager.h"

using namespace eng;
using namespace uikit;

namespace content {

namespace {

const Color kInk = Color::Hex(0x1d1f24);
const Color kCard = Color::Hex(0xfdf6e3);

RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A modal panel: a dimmed cover over the whole screen and a card on it.
struct Modal {
  GameObject* root;
  GameObject* card;
};
Modal MakeModal(const std::string& name, Transform* parent, Vector2 cardSize, Color cardTop, Color cardBottom) {
  GameObject* root = Fill(name, parent);
  Picture(root, Sprites::Get("white"), Color(0.05f, 0.06f, 0.1f, 0.6f), true);  // catches the pointer
  GameObject* card = Node("Card", root->transform(), {0.5f, 0.5f}, cardSize);
  Picture(card, RoundedPanel(cardTop, cardBottom, 40));
  return {root, card};
}

GameObject* Title(Transform* parent, const std::string& text, float y, int size = 72, Color colour = Color::white()) {
  GameObject* go = Node("Title", parent, {0.5f, 1}, {1000, 110}, {0, y});
  Label(go, text, size, colour);
  return go;
}

// One row of shot icons across the top of the screen.
IconHandler* IconRow(const char* name, Transform* parent, const char* sprite, Vector2 iconSize) {
  // Left-aligned after the menu buttons: the first shots are always there.
  GameObject* row = Node(name, parent, {0, 1}, {800, 110}, {470, -75});
  auto* h = row->AddComponent<IconHandler>();
  h->usedColor = Color(0.25f, 0.25f, 0.28f, 0.45f);
  const int n = levelfile::kMaxShots;
  for (int i = 0; i < n; ++i) {
    GameObject* ic = Node("Icon" + std::to_string(i), row->transform(), {0, 0.5f}, iconSize, {i * 80.0f, 0});
    h->icons.emplace_back(Picture(ic, Sprites::Get(sprite)));
  }
  return h;
}

}  // namespace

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

  // ---- world ----
  CreateMainCamera(Color::Hex(0x9fd1f2), Color::Hex(0x4f8fd0));

  AddLevelShortcuts();
  auto* input = GameObject::Create("InputManager");
  input->AddComponent<PlayerInput>();
  input->AddComponent<InputManager>();

  auto* marker = GameObject::Create("icon_target");
  marker->transform()->SetPosition({0, 0, -1});
  auto* markerSr = marker->AddComponent<SpriteRenderer>(Crosshair());
  markerSr->SetSortingLayerName("Effects");
  markerSr->sortingOrder = 50;

  // ---- HUD ----
  GameObject* canvas = uikit::Canvas("Canvas", 0);
  Transform* ct = canvas->transform();
  GameObject* hudGo = Fill("HUD", ct);
  auto* hud = hudGo->AddComponent<CanvasGroup>();
  Transform* ht = hudGo->transform();

  IconHandler* shotRow = IconRow("ShotIcons", ht, "bullet", {70, 32});
  IconHandler* nadeRow = IconRow("NadeIcons", ht, "grenade", {46, 58});
  nadeRow->gameObject()->SetActive(false);

  Button* menuButton = MakeButton("MenuButton", ht, {0, 1}, {150, 110}, {95, -75}, L("Menu"), kGrey, 36);
  Button* restartButton = MakeButton("HudRestartButton", ht, {0, 1}, {150, 110}, {260, -75}, L("Restart"), kBlue, 32);
  Button* skipButton = MakeButton("SkipButton", ht, {1, 1}, {170, 110}, {-105, -75}, L("Skip"), kOrange, 40);

  // Money balance under the skip button.
  GameObject* moneyBox = Node("Money", ht, {1, 1}, {260, 80}, {-150, -175});
  Picture(moneyBox, RoundedPanel(Color(0, 0, 0, 0.35f), Color(0, 0, 0, 0.45f), 30));
  GameObject* coin = Node("Coin", moneyBox->transform(), {0, 0.5f}, {60, 60}, {45, 0});
  Picture(coin, Sprites::Get("coin"));
  GameObject* moneyLabel = Node("MoneyText", moneyBox->transform(), {0, 0.5f}, {170, 70}, {160, 0});
  Label(moneyLabel, "0", 44, Color::Hex(0xffe14a), TextAnchor::MiddleLeft);
  moneyLabel->AddComponent<MoneyLabel>();

  // Reloads: the counter on the reload button, and a "+" for more, at the
  // top where they never cover the shooter.
  Button* reloadButton = MakeButton("ReloadButton", ht, {1, 1}, {220, 110}, {-520, -75}, "", kGreen);
  GameObject* reloadIcon = Node("Icon", reloadButton->transform(), {0, 0.5f}, {64, 30}, {22, 22});
  Picture(reloadIcon, Sprites::Get("bullet"));
  // Count above the caption, so neither covers the other in either language.
  GameObject* reloadCaption = Node("Caption", reloadButton->transform(), {0.5f, 0}, {200, 36}, {0, 20});
  Label(reloadCaption, L("Reload"), 26);
  GameObject* reloadCount = Node("ReloadText", reloadButton->transform(), {1, 0.5f}, {80, 50}, {-22, 22});
  Text* reloadText = Label(reloadCount, "0", 40, Color::Hex(0xffe14a));
  Button* addReloadButton = MakeButton("AddReloadButton", ht, {1, 1}, {100, 100}, {-350, -75}, "+", kOrange, 60);

  // Rockets and grenades: counters, "more" buttons and the weapon switches.
  // They stay hidden until the player carries a bazooka and grenades.
  GameObject* weaponsBar = Node("WeaponButtons", ht, {1, 0}, {520, 260}, {-280, 150});
  Button* switchBazooka = MakeButton("SwitchBazookaButton", weaponsBar->transform(), {0, 0}, {240, 120}, {120, 60}, "", kPurple);
  Picture(Node("Icon", switchBazooka->transform(), {0.5f, 0.5f}, {180, 50}), Sprites::Get("bazooka"));
  Text* ammoText = Label(Node("AmmoText", switchBazooka->transform(), {1, 1}, {80, 50}, {-30, -20}), "0", 40);
  Button* addAmmo = MakeButton("AddAmmoButton", weaponsBar->transform(), {0, 0}, {240, 90}, {120, 190}, L("Rockets") + " +3", kOrange, 30);
  Button* switchNade = MakeButton("SwitchNadeButton", weaponsBar->transform(), {0, 0}, {240, 120}, {390, 60}, "", kPurple);
  Picture(Node("Icon", switchNade->transform(), {0.5f, 0.5f}, {60, 76}), Sprites::Get("grenade"));
  Text* nadeText = Label(Node("NadeText", switchNade->transform(), {1, 1}, {80, 50}, {-30, -20}), "0", 40);
  Button* addNade = MakeButton("AddNadeButton", weaponsBar->transform(), {0, 0}, {240, 90}, {390, 190}, L("Grenades") + " +3", kOrange, 30);
  Picture(Node("Gun2Background", switchBazooka->transform(), {0.5f, 0.5f}, {250, 130}), RoundedPanel(Color(1, 1, 0.6f, 0.5f), Color(1, 0.9f, 0.3f, 0.5f), 30));
  Picture(Node("NadeBackground", switchNade->transform(), {0.5f, 0.5f}, {250, 130}), RoundedPanel(Color(1, 1, 0.6f, 0.5f), Color(1, 0.9f, 0.3f, 0.5f), 30));
  weaponsBar->SetActive(false);

  // ---- win panel ----
  // Laid out from the card's top edge; "WinText" is a direct child of the
  // panel, where the controller looks for it.
  const float cardH = 880;
  Modal win = MakeModal("WinPanel", ct, {1000, cardH}, Color::Hex(0x5fb8ff), Color::Hex(0x2f6fc0));
  Transform* wc = win.card->transform();
  Title(wc, L("Level complete"), -40, 56, Color::Hex(0xfdf6e3));
  GameObject* winText = Node("WinText", win.root->transform(), {0.5f, 0.5f}, {900, 130}, {0, cardH / 2 - 190});
  Label(winText, "", 100, Color::Hex(0xffe14a));
  GameObject* starRow = Node("Stars", wc, {0.5f, 1}, {700, 200}, {0, -245});
  auto* stars = starRow->AddComponent<StarDisplay>();
  stars->starSprite = Sprites::Get("star");
  stars->defaultStarSprite = Sprites::Get("star_empty");
  for (int i = 0; i < 3; ++i) {
    float size = i == 1 ? 190.0f : 150.0f;
    GameObject* s = Node("Star" + std::to_string(i + 1), starRow->transform(), {0.5f, 0.5f}, {size, size},
                         {(i - 1) * 200.0f, i == 1 ? 20.0f : 0.0f});
    Picture(s, Sprites::Get("star_empty"));
    stars->stars.emplace_back(s);
  }
  GameObject* earned = Node("MoneyEarned", wc, {0.5f, 1}, {400, 90}, {0, -460});
  Picture(Node("Coin", earned->transform(), {0, 0.5f}, {80, 80}, {50, 0}), Sprites::Get("coin"));
  Text* moneyEarned = Label(Node("MoneyEarnedText", earned->transform(), {0, 0.5f}, {260, 90}, {150, 0}), "+0", 72,
                            Color::Hex(0xffe14a), TextAnchor::MiddleLeft);
  Button* doubleButton = MakeButton("DoubleMoneyButton", wc, {0.5f, 1}, {440, 100}, {0, -570}, L("Double money"), kPurple, 42);
  Button* winMenu = MakeButton("WinMenuButton", wc, {0.5f, 1}, {260, 120}, {-320, -700}, L("Menu"), kGrey);
  Button* winRestart = MakeButton("WinRestartButton", wc, {0.5f, 1}, {260, 120}, {0, -700}, L("Restart"), kBlue);
  Button* nextButton = MakeButton("NextButton", wc, {0.5f, 1}, {260, 120}, {320, -700}, L("Next"), kGreen, 52);
  win.root->SetActive(false);

  // ---- lose panel ----
  Modal lose = MakeModal("LosePanel", ct, {900, 560}, Color::Hex(0xff8a7a), Color::Hex(0xc0433a));
  Transform* lc = lose.card->transform();
  Title(lc, L("Level failed"), -90, 80);
  Label(Node("Hint", lc, {0.5f, 0.5f}, {800, 80}, {0, 40}), L("Try again"), 48, kCard);
  Button* loseMenu = MakeButton("LoseMenuButton", lc, {0.5f, 0}, {240, 120}, {-280, 90}, L("Menu"), kGrey);
  Button* loseRestart = MakeButton("LoseRestartButton", lc, {0.5f, 0}, {260, 120}, {0, 90}, L("Restart"), kGreen);
  Button* loseSkip = MakeButton("LoseSkipButton", lc, {0.5f, 0}, {240, 120}, {280, 90}, L("Skip"), kOrange);
  lose.root->SetActive(false);

  // ---- the four "more" panels ----
  struct AddPanel {
    const char* name;
    std::string title, body;
    GameObject* root = nullptr;
    Button* action = nullptr;
  };
  AddPanel adds[4] = {{"AddBazookaPanel", L("Rockets"), L("Watch video") + ": " + L("Rockets") + " +3"},
                      {"AddNadePanel", L("Grenades"), L("Watch video") + ": " + L("Grenades") + " +3"},
                      {"AddBulletPanel", L("Extra shots"), L("Watch video") + ": " + L("Reload") + " +1"},
                      {"AddSkipPanel", L("Skip level"), L("Watch video") + ": " + L("Skip level")}};
  Button* addClose[4];
  for (int i = 0; i < 4; ++i) {
    Modal m = MakeModal(adds[i].name, ct, {860, 520}, Color::Hex(0xffd27a), Color::Hex(0xe89a2e));
    Title(m.card->transform(), adds[i].title, -80, 72);
    Label(Node("Body", m.card->transform(), {0.5f, 0.5f}, {780, 120}, {0, 30}), adds[i].body, 40, kInk);
    adds[i].action = MakeButton("WatchButton", m.card->transform(), {0.5f, 0}, {340, 120}, {-190, 90}, L("Watch video"), kGreen, 40);
    addClose[i] = MakeButton("CloseButton", m.card->transform(), {0.5f, 0}, {300, 120}, {200, 90}, L("Close"), kGrey, 44);
    adds[i].root = m.root;
    m.root->SetActive(false);
  }

  // ---- the four tutorial panels (level 1 of each mode) ----
  const std::string tutorialTexts[4] = {
      L("Tap and hold to aim, release to fire") + "\n" + L("Kill all the enemies"),
      L("Don't hurt the hostages") + "\n" + L("Kill all the enemies"),
      L("Throw grenades to kill the enemies"),
      L("Watch out for your teammates") + "\n" + L("Kill all the enemies")};
  const char* tutorialNames[4] = {"TutorialPanel", "TutorialHostagePanel", "TutorialNadePanel", "TutorialFFPanel"};
  GameObject* tutorials[4];
  Button* tutorialOk[4];
  for (int i = 0; i < 4; ++i) {
    Modal m = MakeModal(tutorialNames[i], ct, {1100, 560}, Color::Hex(0x8fe08a), Color::Hex(0x3f9e49));
    GameObject* body = Node("Body", m.card->transform(), {0.5f, 0.5f}, {1000, 260}, {0, 60});
    Text* t = Label(body, tutorialTexts[i], 56, Color::white());
    t->lineSpacing = 1.2f;
    tutorialOk[i] = MakeButton("OkButton", m.card->transform(), {0.5f, 0}, {300, 120}, {0, 90}, L("OK"), kOrange, 56);
    tutorials[i] = m.root;
    m.root->SetActive(false);
  }

  // ---- chapter intro ----
  GameObject* chapterOwner = Fill("ChapterPanelManager", ct);
  GameObject* chapterPanel = Fill("ChapterPanel", chapterOwner->transform());
  // Drawn over the tutorial panels and catching the pointer, so the first
  // level's tutorial can only be closed once the intro is over (the intro
  // leaves the gun off there, and closing the tutorial turns it on).
  auto* chapterGroup = chapterPanel->AddComponent<CanvasGroup>();
  Picture(chapterPanel, Sprites::Get("white"), Color(0.06f, 0.07f, 0.12f, 0.9f), true);
  GameObject* left = Node("ImageLeft", chapterPanel->transform(), {0.5f, 0.5f}, {380, 380}, {-520, 60});
  Picture(left, Sprites::Get("skin0_head"));
  GameObject* rightBox = Node("ImageRight", chapterPanel->transform(), {0.5f, 0.5f}, {440, 440}, {540, 60});
  GameObject* cityBox = Node("CityImage", chapterPanel->transform(), {0.5f, 0.5f}, {1000, 375}, {0, -300});
  Text* chapterText = Label(Node("ChapterText", chapterPanel->transform(), {0.5f, 0.5f}, {900, 120}, {0, 200}), "", 88,
                            Color::Hex(0xffe14a));
  Text* mapText = Label(Node("MapText", chapterPanel->transform(), {0.5f, 0.5f}, {900, 120}, {0, 70}), "", 72);
  auto* chapters = chapterOwner->AddComponent<ChapterPanelManager>();
  chapters->panel = chapterPanel;
  chapters->panelCanvasGroup = chapterGroup;
  chapters->imageLeft = RT(left);
  chapters->imageRightContainer = rightBox;
  chapters->rightImageParentContainer = rightBox->transform();
  chapters->cityImageParentContainer = cityBox->transform();
  chapters->rightImageParentTemplates = ChapterRightImageTemplates();
  chapters->cityImageTemplates = ChapterCityImageTemplates();
  chapters->chapterText = chapterText;
  chapters->mapText = mapText;

  // ---- screen transition, over everything ----
  GameObject* fadeCanvas = uikit::Canvas("TransitionCanvas", 100);
  GameObject* fade = Fill("Transition", fadeCanvas->transform());
  Picture(fade, Sprites::Get("white"), Color::Hex(0x101218));
  auto* fadeGroup = fade->AddComponent<CanvasGroup>();
  fadeGroup->alpha = 0;
  fadeGroup->blocksRaycasts = false;
  auto* transition = fade->AddComponent<Animator>();

  // ---- controllers ----
  auto* gmGo = GameObject::Create("GameManager");
  auto* gm = gmGo->AddComponent<GameManager>();
  gm->win = win.root;
  gm->lose = lose.root;
  gm->reloadText = reloadText;
  gm->moneyEarnedText = moneyEarned;
  gm->economyManagerTemplate = templates::Load("EconomyManager");
  gm->backgroundUI = hud;
  gm->addBazookaPanel = adds[0].root;
  gm->addNadePanel = adds[1].root;
  gm->addBulletPanel = adds[2].root;
  gm->addSkipPanel = adds[3].root;
  gm->transitionAnim = transition;
  gm->tutorialPanel = tutorials[0];
  gm->tutorialHostagePanel = tutorials[1];
  gm->tutorialNadePanel = tutorials[2];
  gm->tutorialFFPanel = tutorials[3];
  gm->winButton = nextButton->gameObject();
  gm->starDisplay = stars;

  auto* lmGo = GameObject::Create("LevelManager");
  auto* lm = lmGo->AddComponent<LevelManager>();
  lm->iconHandler = {shotRow, nadeRow};
  lm->chapterPanelManager = chapters;
  for (GameMode mode : {GameMode::Classic, GameMode::Hostage, GameMode::Nade, GameMode::FriendlyFire}) {
    ModeLevels levels = LoadModeLevels(mode);
    switch (mode) {
      case GameMode::Classic: lm->levelTemplates = levels.templates, lm->maxNumberOfShoots = levels.shots; break;
      case GameMode::Hostage: lm->hostageLevelTemplates = levels.templates, lm->hostageMaxNumberOfShoots = levels.shots; break;
      case GameMode::Nade: lm->nadeLevelTemplates = levels.templates, lm->nadeMaxNumberOfShoots = levels.shots; break;
      case GameMode::FriendlyFire: lm->ffLevelTemplates = levels.templates, lm->ffMaxNumberOfShoots = levels.shots; break;
    }
  }
  lm->addAmmoButton = addAmmo;
  lm->addNadeButton = addNade;
  lm->switchBazookaButton = switchBazooka;
  lm->switchNadeButton = switchNade;
  lm->ammoText = ammoText;
  lm->nadeText = nadeText;

  // ---- button bindings (scene listeners: they survive the loader's re-wiring) ----
  menuButton->onClick.AddPersistentListener(gm, &GameManager::LoadMenu);
  restartButton->onClick.AddPersistentListener(gm, &GameManager::RestartGame);
  skipButton->onClick.AddPersistentListener(gm, "TurnOnAddPanel", "GetSkipPanel");
  reloadButton->onClick.AddPersistentListener(gm, &GameManager::PlusBullet);
  addReloadButton->onClick.AddPersistentListener(gm, "TurnOnAddPanel", "GetBulletPanel");
  doubleButton->onClick.AddPersistentListener(gm, &GameManager::MultiplyMoney);
  winMenu->onClick.AddPersistentListener(gm, &GameManager::LoadMenu);
  winRestart->onClick.AddPersistentListener(gm, &GameManager::RestartGame);
  nextButton->onClick.AddPersistentListener(gm, &GameManager::NextLevel);
  loseMenu->onClick.AddPersistentListener(gm, &GameManager::LoadMenu);
  loseRestart->onClick.AddPersistentListener(gm, &GameManager::RestartGame);
  loseSkip->onClick.AddPersistentListener(gm, &GameManager::SkipLevel);
  adds[2].action->onClick.AddPersistentListener(gm, &GameManager::AddReloadTime);
  adds[3].action->onClick.AddPersistentListener(gm, &GameManager::SkipLevel);
  for (auto* b : addClose) b->onClick.AddPersistentListener(gm, &GameManager::TurnOffAddPanel);
  for (auto* b : tutorialOk) b->onClick.AddPersistentListener(gm, &GameManager::TurnOffInstructionPanel);
}

bool PlayLevel(const std::string& modeText, int level, std::string* error) {
  auto mode = SaveKeys::ParseMode(modeText);
  if (!mode) {
    if (error) *error = "unknown mode '" + modeText + "' (Classic, Hostage, Nade or FriendlyFire)";
    return false;
  }
  if (level < 1 || level > SaveKeys::LevelCount(*mode)) {
    if (error)
      *error = "level " + std::to_string(level) + " is not a " + modeText + " level (1.." +
               std::to_string(SaveKeys::LevelCount(*mode)) + ")";
    return false;
  }
  SaveKeys::WriteSelection(*mode, level);
  SceneManager::LoadScene(1);
  return true;
}

void RegisterLevelScene() {
  RegisterTemplates();
  SceneManager::RegisterScene(1, "Level", [] { BuildLevelScene(); });
}

void RegisterGameScenes() {
  RegisterLevelScene();
  SceneManager::RegisterScene(0, "Menu", [] { BuildPlaceholderMenu(); });
}

}  // namespace content
