/*
 * Builds the panels that lie over a level: win, lose, the four offers, the four tutorials, the
 * chapter intro and the screen transition. Apart from the transition, which has its own canvas,
 * they hang under the canvas in LevelSceneParts, so that must exist first. Win and lose are built
 * whole and hidden. Offers and tutorials start as empty hidden roots, and FillAddPanel or
 * FillTutorial puts a card on them later. The parts that other sections wire up are stored in
 * LevelSceneParts, and the buttons leave here without listeners.
 */
#include "content/levelsceneparts.h"

#include "content/art/palette.h"
#include "content/art/stock.h"
#include "content/levelscene.h"
#include "content/uikit.h"
#include "content/winpaneloffers.h"
#include "engine/core/gameobject.h"
#include "engine/core/recttransform.h"
#include "engine/render/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/image.h"
#include "game/menu/chapterpanelmanager.h"
#include "game/menu/stardisplay.h"

using namespace eng;
using namespace uikit;

namespace content {

namespace {


using art::kCard;
using art::kInk;

// An unchecked cast: pass only objects made as UI nodes, whose transform is a RectTransform.
RectTransform* RT(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A modal panel: a dimmed cover over the whole screen and a card on it.
struct Modal {
  // Covers the whole screen and is the object to show or hide; the card is its child and follows
  // it.
  GameObject* root;
  GameObject* card;
};
// Works on a root that already exists, so the panels filled late can use it as well as MakeModal.
// It returns the card's transform, to which the caller attaches the contents. Calling it twice on
// one root would add a second card.
Transform* ModalCard(GameObject* root, Vector2 cardSize, Color cardTop, Color cardBottom) {
  Picture(root, art::Get("white"), Color(0.05f, 0.06f, 0.1f, 0.6f), true);  // catches the pointer
  GameObject* card = Node("Card", root->transform(), {0.5f, 0.5f}, cardSize);
  Picture(card, RoundedPanel(cardTop, cardBottom, 40));
  return card->transform();
}

// For panels built in one go: makes the root and its card together.
Modal MakeModal(const std::string& name, Transform* parent, Vector2 cardSize, Color cardTop, Color cardBottom) {
  GameObject* root = Fill(name, parent);
  return {root, ModalCard(root, cardSize, cardTop, cardBottom)->gameObject()};
}

// y is counted from the parent's top edge, so a negative value moves the title down into the card.
GameObject* Title(Transform* parent, const std::string& text, float y, int size = 72, Color colour = Color::white()) {
  GameObject* go = Node("Title", parent, {0.5f, 1}, {1000, 110}, {0, y});
  Label(go, text, size, colour);
  return go;
}

}  // namespace

void BuildWinPanel(LevelSceneParts& s) {
  // Laid out from the card's top edge; "WinText" is a direct child of the
  // panel, where the controller looks for it.
  const float cardH = 880;
  Modal win = MakeModal("WinPanel", s.canvas, {1000, cardH}, Color::Hex(0x5fb8ff), Color::Hex(0x2f6fc0));
  Transform* wc = win.card->transform();
  Title(wc, L("Level complete"), -40, 56, Color::Hex(0xfdf6e3));
  // Anchored to the centre of the panel, not to the card's top like its neighbours, so the offset
  // is converted: 880 / 2 - 190 = 250 above the centre, which is 190 below the card's top edge.
  // Taking cardH into the sum keeps it in place when the card's height changes.
  GameObject* winText = Node("WinText", win.root->transform(), {0.5f, 0.5f}, {900, 130}, {0, cardH / 2 - 190});
  Text* praise = Label(winText, "", 100, Color::Hex(0xffe14a));
  GameObject* starRow = Node("Stars", wc, {0.5f, 1}, {700, 200}, {0, -245});
  s.win.stars = starRow->AddComponent<StarDisplay>();
  s.win.stars->starSprite = art::Get("star");
  s.win.stars->defaultStarSprite = art::Get("star_empty");
  // Left to right, which is also the order in the display's list. The middle star is larger (190
  // against 150) and raised by 20; the x offsets come out as -200, 0 and 200.
  for (int i = 0; i < 3; ++i) {
    float size = i == 1 ? 190.0f : 150.0f;
    GameObject* star = Node("Star" + std::to_string(i + 1), starRow->transform(), {0.5f, 0.5f}, {size, size},
                            {(i - 1) * 200.0f, i == 1 ? 20.0f : 0.0f});
    // Each star starts out empty; the display holds both sprites.
    Picture(star, art::Get("star_empty"));
    s.win.stars->stars.emplace_back(star);
  }
  GameObject* earned = Node("MoneyEarned", wc, {0.5f, 1}, {400, 90}, {0, -460});
  Picture(Node("Coin", earned->transform(), {0, 0.5f}, {80, 80}, {50, 0}), art::Get("coin"));
  s.win.moneyEarned = Label(Node("MoneyEarnedText", earned->transform(), {0, 0.5f}, {260, 90}, {150, 0}), "+0", 72,
                            Color::Hex(0xffe14a), TextAnchor::MiddleLeft);
  s.win.doubleMoney = MakeButton("DoubleMoneyButton", wc, {0.5f, 1}, {440, 100}, {0, -570}, L("Double money"), kPurple, 42);
  s.win.menu = MakeButton("WinMenuButton", wc, {0.5f, 1}, {260, 120}, {-320, -700}, L("Menu"), kGrey);
  s.win.restart = MakeButton("WinRestartButton", wc, {0.5f, 1}, {260, 120}, {0, -700}, L("Restart"), kBlue);
  s.win.next = MakeButton("NextButton", wc, {0.5f, 1}, {260, 120}, {320, -700}, L("Next"), kGreen, 52);
  // Added after the buttons because it takes their objects; moved above them it would read
  // pointers not yet set.
  auto* offers = win.root->AddComponent<WinPanelOffers>();
  offers->doubleMoney = s.win.doubleMoney->gameObject();
  offers->praise = praise;
  offers->menu = s.win.menu->gameObject();
  offers->restart = s.win.restart->gameObject();
  offers->next = s.win.next->gameObject();
  win.root->SetActive(false);
  // BuildGameManager hands this root to the manager as its win panel.
  s.win.root = win.root;
}

// The same pattern as the win panel, but with nothing to lay out from the top except the title:
// the three buttons are anchored to the card's bottom edge, at -280, 0 and 280 from its middle.
void BuildLosePanel(LevelSceneParts& s) {
  Modal lose = MakeModal("LosePanel", s.canvas, {900, 560}, Color::Hex(0xff8a7a), Color::Hex(0xc0433a));
  Transform* lc = lose.card->transform();
  Title(lc, L("Level failed"), -90, 80);
  Label(Node("Hint", lc, {0.5f, 0.5f}, {800, 80}, {0, 40}), L("Try again"), 48, kCard);
  s.lose.menu = MakeButton("LoseMenuButton", lc, {0.5f, 0}, {240, 120}, {-280, 90}, L("Menu"), kGrey);
  s.lose.restart = MakeButton("LoseRestartButton", lc, {0.5f, 0}, {260, 120}, {0, 90}, L("Restart"), kGreen);
  s.lose.skip = MakeButton("LoseSkipButton", lc, {0.5f, 0}, {240, 120}, {280, 90}, L("Skip"), kOrange);
  lose.root->SetActive(false);
  s.lose.root = lose.root;
}

// The four "more" panels (rockets, grenades, extra shots, skip) and the four
// tutorials (level 1 of each mode): their roots, in the canvas's order; the
// cards are made when first shown.
void BuildAddPanels(LevelSceneParts& s) {
  // The position in this list is the panel's number everywhere: FillAddPanel picks its wording by
  // it, BuildGameManager its field and BindButtons its action. Reordering the names means changing
  // all three.
  const char* names[4] = {"AddBazookaPanel", "AddNadePanel", "AddBulletPanel", "AddSkipPanel"};
  for (int i = 0; i < 4; ++i) {
    s.adds[i] = Fill(names[i], s.canvas);
    s.adds[i]->SetActive(false);
  }
}

void BuildTutorials(LevelSceneParts& s) {
  // These positions are shared too, with the texts in FillTutorial and the four tutorial fields
  // set in BuildGameManager.
  const char* names[4] = {"TutorialPanel", "TutorialHostagePanel", "TutorialNadePanel", "TutorialFFPanel"};
  for (int i = 0; i < 4; ++i) {
    s.tutorials[i] = Fill(names[i], s.canvas);
    s.tutorials[i]->SetActive(false);
  }
}

// Fills one of the roots from BuildAddPanels. index must be 0 to 3 and is not checked, and each
// root should be filled once. The two buttons are returned bare, for the caller to connect.
AddCard FillAddPanel(GameObject* root, int index) {
  struct Wording {
    std::string title, body;
  };
  // The texts are looked up when the card is made, not when the scene is built. The skip offer has
  // no amount after its name, since it gives no count of anything.
  const Wording adds[4] = {{L("Rockets"), L("Watch video") + ": " + L("Rockets") + " +3"},
                           {L("Grenades"), L("Watch video") + ": " + L("Grenades") + " +3"},
                           {L("Extra shots"), L("Watch video") + ": " + L("Reload") + " +1"},
                           {L("Skip level"), L("Watch video") + ": " + L("Skip level")}};
  Transform* c = ModalCard(root, {860, 520}, Color::Hex(0xffd27a), Color::Hex(0xe89a2e));
  Title(c, adds[index].title, -80, 72);
  Label(Node("Body", c, {0.5f, 0.5f}, {780, 120}, {0, 30}), adds[index].body, 40, kInk);
  AddCard card;
  card.action = MakeButton("WatchButton", c, {0.5f, 0}, {340, 120}, {-190, 90}, L("Watch video"), kGreen, 40);
  card.close = MakeButton("CloseButton", c, {0.5f, 0}, {300, 120}, {200, 90}, L("Close"), kGrey, 44);
  return card;
}

// The tutorial counterpart of FillAddPanel, with the same rules for index and root. Only the OK
// button is returned, as it is the one thing to connect.
Button* FillTutorial(GameObject* root, int index) {
  const std::string texts[4] = {
      L("Tap and hold to aim, release to fire") + "\n" + L("Kill all the enemies"),
      L("Don't hurt the hostages") + "\n" + L("Kill all the enemies"),
      L("Throw grenades to kill the enemies"),
      L("Knock the enemies into each other") + "\n" + L("Kill all the enemies")};
  Transform* c = ModalCard(root, {1100, 560}, Color::Hex(0x8fe08a), Color::Hex(0x3f9e49));
  GameObject* body = Node("Body", c, {0.5f, 0.5f}, {1000, 260}, {0, 60});
  Text* t = Label(body, texts[index], 56, Color::white());
  t->lineSpacing = 1.2f;
  return MakeButton("OkButton", c, {0.5f, 0}, {300, 120}, {0, 90}, L("OK"), kOrange, 56);
}

// Has to run after BuildTutorials: the panel covers the tutorials only because it comes later in
// the canvas. The manager sits on the outer object and the panel is its child, so hiding the panel
// leaves the manager's own object active.
void BuildChapterIntro(LevelSceneParts& s) {
  GameObject* chapterOwner = Fill("ChapterPanelManager", s.canvas);
  GameObject* chapterPanel = Fill("ChapterPanel", chapterOwner->transform());
  // Drawn opaque over the tutorial panels and catching the pointer, so the
  // first level's tutorial neither shows through the titles nor can be closed
  // before the intro is over (the intro leaves the gun off there, and closing
  // the tutorial turns it on).
  auto* chapterGroup = chapterPanel->AddComponent<CanvasGroup>();
  Picture(chapterPanel, art::Get("white"), Color(0.06f, 0.07f, 0.12f, 1.0f), true);
  GameObject* left = Node("ImageLeft", chapterPanel->transform(), {0.5f, 0.5f}, {380, 380}, {-520, 60});
  Picture(left, art::Get("skin0_head"));
  // This box and the city box get no picture of their own; they are handed to the manager as
  // parents for images from the template lists below.
  GameObject* rightBox = Node("ImageRight", chapterPanel->transform(), {0.5f, 0.5f}, {440, 440}, {540, 60});
  GameObject* cityBox = Node("CityImage", chapterPanel->transform(), {0.5f, 0.5f}, {1000, 375}, {0, -300});
  Text* chapterText = Label(Node("ChapterText", chapterPanel->transform(), {0.5f, 0.5f}, {900, 120}, {0, 200}), "", 88,
                            Color::Hex(0xffe14a));
  Text* mapText = Label(Node("MapText", chapterPanel->transform(), {0.5f, 0.5f}, {900, 120}, {0, 70}), "", 72);
  s.chapters = chapterOwner->AddComponent<ChapterPanelManager>();
  s.chapters->panel = chapterPanel;
  s.chapters->panelCanvasGroup = chapterGroup;
  s.chapters->imageLeft = RT(left);
  s.chapters->imageRightContainer = rightBox;
  s.chapters->rightImageParentContainer = rightBox->transform();
  s.chapters->cityImageParentContainer = cityBox->transform();
  s.chapters->rightImageParentTemplates = ChapterRightImageTemplates();
  s.chapters->cityImageTemplates = ChapterCityImageTemplates();
  s.chapters->chapterText = chapterText;
  s.chapters->mapText = mapText;
}

// The screen transition, over everything.
void BuildTransition(LevelSceneParts& s) {
  // Sort order 100 against 0 for the level's canvas puts it on top, whatever is added to that
  // canvas later.
  GameObject* fadeCanvas = uikit::Canvas("TransitionCanvas", 100);
  GameObject* fade = Fill("Transition", fadeCanvas->transform());
  Picture(fade, art::Get("white"), Color::Hex(0x101218));
  auto* fadeGroup = fade->AddComponent<CanvasGroup>();
  // Starts invisible. Turning off blocksRaycasts matters as much, because a group with alpha 0 can
  // still take the pointer, and this one covers every button.
  fadeGroup->alpha = 0;
  fadeGroup->blocksRaycasts = false;
  s.transition = fade->AddComponent<Animator>();
}

}  // namespace content
