// The menu's smaller panels: settings with the host's entries, the other
// missions beside the map view, the quit question, the hint line and the
// reward-box offer the repeating timer pops up.
#include <string>

#include "content/menukeys.h"
#include "content/art/stock.h"
#include "content/buildonshow.h"
#include "content/menuscene.h"
#include "content/rewardboxoffer.h"
#include "content/templates/registry.h"
#include "content/uikit.h"
#include "engine/core/gameobject.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/ads/clearpackagedata.h"
#include "game/ads/emailmanager.h"
#include "game/ads/moregamemanager.h"
#include "game/ads/policymanager.h"
#include "game/menu/setting.h"
#include "game/menu/uimanager.h"

using namespace eng;
using namespace uikit;

namespace content::menu {

namespace {

const Color kCardTop = Color::Hex(0x5fb8ff), kCardBottom = Color::Hex(0x2f6fc0);

// A card in the middle of `root`, which dims what is behind it.
Transform* CardOn(GameObject* root, Vector2 size, Vector2 offset = {0, 0}) {
  // The last argument makes the dimming picture take presses, so they do not reach what lies
  // behind the card.
  Picture(root, art::Get("white"), Color(0.05f, 0.06f, 0.1f, 0.6f), true);
  GameObject* card = Node("Card", root->transform(), {0.5f, 0.5f}, size, offset);
  Picture(card, RoundedPanel(kCardTop, kCardBottom, 40));
  return card->transform();
}

// Returns the full-size root, not the card, so that switching it off hides the dimming too; CardOf
// gets from there to the card.
GameObject* Card(const std::string& name, Transform* parent, Vector2 size) {
  GameObject* root = Fill(name, parent);
  CardOn(root, size);
  return root;
}

// Relies on the object name CardOn gives; the two must change together.
Transform* CardOf(GameObject* root) { return root->transform()->Find("Card"); }

// A yes/no question; "Yes" and "No" are children of the card, where the
// account-deletion entry looks for them.
GameObject* Question(const std::string& name, Transform* parent, const std::string& text) {
  GameObject* root = Card(name, parent, {1000, 480});
  Transform* c = CardOf(root);
  Text* t = Label(Node("Text", c, {0.5f, 1}, {920, 220}, {0, -40}), text, 46);
  t->lineSpacing = 1.2f;
  MakeButton("Yes", c, {0.5f, 0}, {260, 110}, {-170, 70}, L("Yes"), kRed, 48);
  MakeButton("No", c, {0.5f, 0}, {260, 110}, {170, 70}, L("No"), kGrey, 48);
  // Starts hidden; its owner shows it, and MenuKeys::Back can hide it again through the entry's
  // `pop`.
  root->SetActive(false);
  return root;
}

// `name` must be a button directly on the card: the result of Find is used without a null check.
Button* ChildButton(GameObject* root, const char* name) {
  return CardOf(root)->Find(name)->gameObject()->GetComponent<Button>();
}

void HostEntries(Transform* card, Transform* canvas) {
  // Offsets count down from the card's top edge. The last toggle is at -458, and the rows here
  // follow at -560, -655 and -740, inside the card's 860 units.
  const float y0 = -560;
  Button* policy = MakeButton("PrivacyPolicy", card, {0.5f, 1}, {380, 90}, {-200, y0}, L("Privacy policy"), kGrey, 34);
  policy->gameObject()->AddComponent<PolicyManager>();
  Button* more = MakeButton("MoreGames", card, {0.5f, 1}, {380, 90}, {200, y0}, L("More games"), kGrey, 34);
  more->gameObject()->AddComponent<MoreGameManager>();
  GameObject* mail = Node("Email", card, {0.5f, 1}, {780, 60}, {0, y0 - 95});
  auto* mailEntry = mail->AddComponent<EmailManager>();
  mailEntry->EmailNum = Label(mail, L("Customer service"), 32);
  Button* del = MakeButton("DeleteAccount", card, {0.5f, 1}, {380, 90}, {0, y0 - 180}, L("Delete account"), kRed, 34);
  auto* clear = del->gameObject()->AddComponent<ClearPackageData>();
  // Hung from the canvas, not the settings card, so it covers the whole menu. Hiding the settings
  // would therefore leave it open, which is why MenuKeys::Back looks for it first.
  GameObject* ask = Question("DeleteAccountPop", canvas, L("Delete your account and all progress?\nThis cannot be undone."));
  clear->pop = ask;
  clear->yes = ChildButton(ask, "Yes");
  clear->no = ChildButton(ask, "No");
}

// The settings' card, made the first time they are opened.
void FillSettings(GameObject* root, Transform* canvas, UIManager* ui) {
  // Below the middle: the star and money pills stay on top of every panel,
  // and a centred card this tall ran under the star pill's lower edge.
  Transform* c = CardOn(root, {900, 860}, {0, -70});
  Label(Node("Title", c, {0.5f, 1}, {800, 100}, {0, -30}), L("Settings"), 64, Color::Hex(0xffe14a));
  Button* back = MakeButton("BackButton", c, {0, 1}, {180, 90}, {110, -70}, L("Back"), kGrey, 38);
  back->onClick.AddPersistentListener(ui, &UIManager::TurnOffSettingPanel);
  auto* setting = root->AddComponent<Setting>();
  // The order is the numbering Setting::IsOn is asked with: 0 and 1 drive the mute flags in
  // AudioSettings, 2 the buzz on a win. A new toggle goes at the end, or those numbers shift.
  const char* names[] = {"Sound", "Music", "Vibration", "Death effects"};
  for (int i = 0; i < 4; ++i) {
    // Rows are 96 apart for buttons 86 high: -170, -266, -362, -458.
    Button* toggle = MakeButton("Toggle" + std::to_string(i), c, {0.5f, 1}, {560, 86}, {0, -170.0f - i * 96}, "", kBlue);
    // The label's object name is the toggle's caption.
    Text* label = Label(Fill(L(names[i]), toggle->transform()), "", 40);
    // Both lists grow together, so one index means the same toggle in each.
    setting->buttons.emplace_back(toggle);
    setting->buttonTexts.emplace_back(label);
  }
  HostEntries(c, canvas);
}

}  // namespace

// Makes just the empty root, so the UIManager has a panel to switch and test from the start. The
// card is added on first opening, from captured raw pointers: `ui` and `canvas` must still exist
// then.
GameObject* BuildSettingPanel(Transform* canvas, UIManager* ui) {
  GameObject* root = Fill("SettingPanel", canvas);
  BuildOnFirstShow(root, [ui, canvas](GameObject* r) { FillSettings(r, canvas, ui); });
  root->SetActive(false);
  return root;
}

// Left active, unlike the settings panel, as it belongs to the map view the menu opens with.
GameObject* BuildOtherMissionPanel(Transform* canvas, UIManager* ui) {
  GameObject* panel = Node("OtherMissionPanel", canvas, {0.5f, 0}, {520, 120}, {0, 80});
  Button* b = MakeButton("OtherMissionButton", panel->transform(), {0.5f, 0.5f}, {480, 110}, {}, L("Other missions"), kOrange, 44);
  b->onClick.AddPersistentListener(ui, &UIManager::OtherMissionBtnClick);
  return panel;
}

void BuildHintLine(Transform* canvas) {
  GameObject* go = Node("HintLine", canvas, {0.5f, 0}, {1200, 90}, {0, 230});
  // The component goes on the canvas, not on the box it hides: on an inactive object it would not
  // wake to set Instance, nor count down.
  auto* hint = canvas->gameObject()->AddComponent<HintLine>();
  Picture(go, RoundedPanel(Color(0, 0, 0, 0.6f), Color(0, 0, 0, 0.7f), 40));
  hint->label = Label(Fill("Text", go->transform()), "", 42);
  hint->box = go;
  go->SetActive(false);
}

// With no hint line awake, the text is dropped.
void ShowHint(const std::string& text) {
  if (HintLine* h = HintLine::Instance.get()) h->Show(text);
}

// Replaces the first "%d" only, wherever a translation puts it: "Collect %d stars to unlock" with
// 6 gives "Collect 6 stars to unlock". Text without one comes back unchanged.
std::string WithNumber(const std::string& text, int n) {
  std::string out = text;
  if (auto at = out.find("%d"); at != std::string::npos) out.replace(at, 2, std::to_string(n));
  return out;
}

void RegisterMenuTemplates() {
  templates::RegisterForCode("Menu/RewardBoxOffer", [] {
    // Holds back waking until the block ends, when the offer and its buttons are connected.
    Staging staging;
    // Order 700 puts the offer above the menu's canvas (0) and its top bar (10).
    GameObject* root = uikit::Canvas("RewardBoxOffer", 700);
    GameObject* card = Card("Offer", root->transform(), {900, 520});
    Transform* c = CardOf(card);
    Label(Node("Title", c, {0.5f, 1}, {800, 100}, {0, -40}), L("Reward box"), 64, Color::Hex(0xffe14a));
    Picture(Node("Coin", c, {0.5f, 0.5f}, {140, 140}, {0, 30}), art::Get("coin"));
    Button* open = MakeButton("OpenButton", c, {0.5f, 0}, {280, 110}, {-170, 60}, L("Open"), kGreen, 48);
    Button* later = MakeButton("NoThanksButton", c, {0.5f, 0}, {280, 110}, {170, 60}, L("No thanks"), kGrey, 44);
    // Sits on the root that is returned, so the listeners' target belongs to the same template as
    // the buttons.
    auto* offer = root->AddComponent<RewardBoxOffer>();
    open->onClick.AddPersistentListener(offer, &RewardBoxOffer::Open);
    later->onClick.AddPersistentListener(offer, &RewardBoxOffer::Decline);
    return root;
  });
}

}  // namespace content::menu
