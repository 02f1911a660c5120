/*
 * Runs the level buttons of the selection menus, one class per menu over a shared base. A button's
 * object name is its level number, and Family supplies the mode that picks the saved keys and the
 * log messages. UpdateLevelStatus reads the saved progress into `unlocked`, and both
 * UpdateLevelImage and Press go by that flag, so the status has to be updated first. A press on an
 * unlocked button stores the level and mode in PlayerPrefs and loads the scene that all modes
 * share.
 */
#include "game/menu/levelselection.h"

#include <charconv>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/button.h"

using eng::PlayerPrefs;

namespace {

// The name as a number, like the engine's int parse: 0 when it is not one.
int ParseName(const std::string& name) {
  // from_chars leaves n alone when it fails, so "Boss" and a number too large for int give 0. It
  // stops at the first non-digit, so "12a" gives 12.
  int n = 0;
  std::from_chars(name.data(), name.data() + name.size(), n);
  return n;
}

}  // namespace

void LevelButton::Start() {
  if (auto* button = GetComponent<eng::Button>()) {
    // Cleared first so that one click leads to one press, whatever was attached before. BindPress
    // uses the Button without a check, so it is called only when there is one.
    button->onClick.RemoveAllListeners();
    BindPress();
  }
  // A label assigned in the scene wins; the search among the children is only for an empty
  // reference.
  if (!levelText) levelText = GetComponentInChildren<eng::Text>(true);
  levelId_ = ParseName(gameObject()->name());
  if (levelText) levelText->SetText(std::to_string(levelId_));
}

void LevelButton::UpdateLevelStatus() {
  const GameMode m = Family().mode;
  // The button looks at the number before its own: "5" reads the star and win keys for 4.
  const int p = ParseName(gameObject()->name()) - 1;
  LogStatus(p);
  // A missing star value counts as 0 and passes, so the win flag decides unless the stored stars
  // are negative. The flag is only ever set here; a button already unlocked stays so.
  if (PlayerPrefs::GetInt(SaveKeys::StarKey(m, p), 0) >= 0 && PlayerPrefs::GetInt(SaveKeys::WinKey(m, p), 0) == 1)
    unlocked = true;
}

void LevelButton::UpdateLevelImage() {
  if (!unlocked) {
    if (lockImage) lockImage->gameObject()->SetActive(true);
    for (auto& s : stars)
      if (s) s->SetActive(false);
    return;
  }
  if (lockImage) lockImage->gameObject()->SetActive(false);
  for (auto& s : stars)
    if (s) s->SetActive(true);
  // The stars come from the button's own name, not from the number before it as in the status
  // check.
  const int earned = PlayerPrefs::GetInt(SaveKeys::StarKeyPrefix(Family().mode) + gameObject()->name(), 0);
  // With 2 earned, the first two stars get starSprite and the third keeps its sprite. The second
  // bound keeps a stored count above the list size from running past the end.
  for (int i = 0; i < earned && i < static_cast<int>(stars.size()); ++i)
    if (stars[i])
      if (auto* img = stars[i]->GetComponent<eng::Image>()) img->sprite = starSprite;
}

void LevelButton::Press() {
  const FamilyInfo& f = Family();
  // Either message may be null for a mode, which means nothing is logged.
  if (f.pressed) eng::Debug::Log(f.pressed);
  if (!unlocked) {
    if (f.closed) eng::Debug::Log(f.closed);
    return;
  }
  // The level and mode must be stored before the scene is loaded, as they are the record of the
  // choice. levelId_ is filled in Start, so a press relies on Start having run.
  PlayerPrefs::SetInt(SaveKeys::SelectedLevelKey(f.mode), levelId_);
  PlayerPrefs::SetString(SaveKeys::kSelectedMode, SaveKeys::ModeText(f.mode));
  eng::Debug::Log("SelectedMode set to: " + PlayerPrefs::GetString(SaveKeys::kSelectedMode));
  PlayerPrefs::Save();
  eng::SceneManager::LoadScene(1);
}

// ---- the family --------------------------------------------------------------------

const LevelButton::FamilyInfo& LevelSelection::Family() const {
  // Built once and returned by reference, so the reference stays valid for callers such as Press.
  static const FamilyInfo f{GameMode::Classic, "Button Pressed!", "Level is locked, cannot load scene."};
  return f;
}
void LevelSelection::BindPress() {
  GetComponent<eng::Button>()->onClick.AddListener(this, [this] { PressSelection(); });
}

const LevelButton::FamilyInfo& HostageLevelSelection::Family() const {
  static const FamilyInfo f{GameMode::Hostage, "Button Pressed for Hostage Level!",
                            "Hostage Level is locked, cannot load scene."};
  return f;
}
void HostageLevelSelection::BindPress() {
  GetComponent<eng::Button>()->onClick.AddListener(this, [this] { PressHostageSelection(); });
}

const LevelButton::FamilyInfo& NadeLevelSelection::Family() const {
  // No messages for this mode: presses, locked or not, log nothing from the family info.
  static const FamilyInfo f{GameMode::Nade, nullptr, nullptr};
  return f;
}
void NadeLevelSelection::BindPress() {
  GetComponent<eng::Button>()->onClick.AddListener(this, [this] { PressNadeSelection(); });
}

const LevelButton::FamilyInfo& FFLevelSelection::Family() const {
  static const FamilyInfo f{GameMode::FriendlyFire, "Button Pressed for FriendlyFire Level!", nullptr};
  return f;
}
void FFLevelSelection::BindPress() {
  GetComponent<eng::Button>()->onClick.AddListener(this, [this] { PressFFSelection(); });
}

// Receives the number already lowered by one, so button "5" logs the values for 4.
void FFLevelSelection::LogStatus(int p) const {
  eng::Debug::Log("FLevel" + std::to_string(p));
  eng::Debug::Log("FLevelStar:" + std::to_string(PlayerPrefs::GetInt(SaveKeys::StarKey(GameMode::FriendlyFire, p), 0)));
  const bool won = PlayerPrefs::GetInt(SaveKeys::WinKey(GameMode::FriendlyFire, p), 0) == 1;
  eng::Debug::Log(std::string("FLevelWin:") + (won ? "True" : "False"));
}

// Fills the references from child objects by name. Stars are looked up only when the list is
// empty, and a missing child is skipped, so the list can end up shorter than three. The lock image
// is kept if there is no "Lock" child, but the label is always searched anew.
void FFLevelSelection::Reset() {
  if (eng::Transform* lock = transform()->Find("Lock")) lockImage = lock->gameObject()->GetComponent<eng::Image>();
  if (stars.empty())
    for (const char* name : {"Star1", "Star2", "Star3"})
      if (eng::Transform* s = transform()->Find(name)) stars.emplace_back(s->gameObject());
  levelText = GetComponentInChildren<eng::Text>(true);
}

const LevelButton::FamilyInfo& LevelSelectBtn::Family() const {
  // The same mode and messages as FFLevelSelection, so both kinds of button read and write the
  // same saved keys.
  static const FamilyInfo f{GameMode::FriendlyFire, "Button Pressed for FriendlyFire Level!", nullptr};
  return f;
}
void LevelSelectBtn::BindPress() {
  GetComponent<eng::Button>()->onClick.AddListener(this, [this] { PressFFSelection(); });
}

namespace {
// Registers what the button classes have in common. It is a template so that each member pointer
// is taken through the concrete class; the press methods differ in name and are added by each
// class below.
template <typename T>
void RegisterButton(eng::TypeBuilder<T>& t) {
  t.Field("unlocked", &T::unlocked)
      .Property("levelId", [](const T& b) { return static_cast<int32_t>(b.levelId()); })
      .Method("UpdateLevelStatus", &T::UpdateLevelStatus)
      .Method("UpdateLevelImage", &T::UpdateLevelImage);
}
}  // namespace

ENG_REGISTER(Game, "", LevelSelection, eng::Behaviour) {
  RegisterButton(t);
  t.Method("PressSelection", &LevelSelection::PressSelection);
}
ENG_REGISTER(Game, "", HostageLevelSelection, eng::Behaviour) {
  RegisterButton(t);
  t.Method("PressHostageSelection", &HostageLevelSelection::PressHostageSelection);
}
ENG_REGISTER(Game, "", NadeLevelSelection, eng::Behaviour) {
  RegisterButton(t);
  t.Method("PressNadeSelection", &NadeLevelSelection::PressNadeSelection);
}
ENG_REGISTER(Game, "", FFLevelSelection, eng::Behaviour) {
  RegisterButton(t);
  t.Method("PressFFSelection", &FFLevelSelection::PressFFSelection).Method("Reset", &FFLevelSelection::Reset);
}
ENG_REGISTER(Game, "", LevelSelectBtn, eng::Behaviour) {
  RegisterButton(t);
  t.Method("PressFFSelection", &LevelSelectBtn::PressFFSelection);
}
