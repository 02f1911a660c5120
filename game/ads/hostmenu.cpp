// The menu entries the host controls: account deletion, support e-mail,
// more games and the privacy policy.
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ads/adsettings.h"
#include "game/ads/clearpackagedata.h"
#include "game/ads/emailmanager.h"
#include "game/ads/hostcall.h"
#include "game/ads/moregamemanager.h"
#include "game/ads/policymanager.h"

namespace {

// Finds the button on a named child. A null parent, a missing child and a child without a Button
// all give null, so callers must test the result before adding a listener.
eng::Button* ChildButton(eng::GameObject* parent, const char* name) {
  if (!parent) return nullptr;
  eng::Transform* t = parent->transform()->Find(name);
  return t ? t->gameObject()->GetComponent<eng::Button>() : nullptr;
}

}  // namespace

// ---- account deletion ---------------------------------------------------------------

void ClearPackageData::Start() {
  // A button already set on the component wins; the panel is searched only when the field is
  // empty.
  if (!yes) yes = ChildButton(pop.get(), "Yes");
  if (!no) no = ChildButton(pop.get(), "No");
  // The listeners are added in Start, not in OnEnable, so enabling the entry again does not stack
  // a second set of them.
  if (auto* own = GetComponent<eng::Button>())
    own->onClick.AddListener(this, [this] {
      if (pop) pop->SetActive(true);
    });
  if (yes)
    yes->onClick.AddListener(this, [this] {
      // CallHost swallows a failed call, so the panel closes whether or not the host did anything.
      CallHost("CleanPackageData");
      if (pop) pop->SetActive(false);
    });
  if (no)
    no->onClick.AddListener(this, [this] {
      if (pop) pop->SetActive(false);
    });
}

// Hands over this object's name and the method that takes the answer, and asks again at every
// enabling.
void ClearPackageData::OnEnable() { CallHost("SetZhuxiao", gameObject()->name(), "setClearData", "-1"); }

void ClearPackageData::setClearData(const std::string& value) { HideEntryOnMinusOne(gameObject(), value); }

// ---- support e-mail -----------------------------------------------------------------

void EmailManager::OnEnable() {
  CallHost("SetEmail", gameObject()->name(), "setEmail", TestValue);
  // The line shows an address; it is not something to press.
  if (auto* button = GetComponent<eng::Button>()) button->SetEnabled(false);
}

void EmailManager::setEmail(const std::string& value) {
  // Returning here leaves the label of a hidden line untouched. Otherwise a value of "help" gives
  // "客服邮箱：help" followed by the mail suffix.
  if (HideEntryOnMinusOne(gameObject(), value)) return;
  if (EmailNum) EmailNum->SetText("客服邮箱：" + value + AdSettings::MailSuffix());
}

// ---- more games and policy ----------------------------------------------------------

void MoreGameManager::OnEnable() {
  // The request stands above the FirstEnable test, so it is repeated at every enabling, while the
  // click listener below is added once. Swapping the two would ask the host only the first time.
  CallHost("SetMoreGame", gameObject()->name(), "setMoreGame", TestValue);
  if (FirstEnable) return;
  FirstEnable = true;
  if (auto* button = GetComponent<eng::Button>()) button->onClick.AddListener(this, [] { CallHost("MoreGame"); });
}

void MoreGameManager::setMoreGame(const std::string& value) { HideEntryOnMinusOne(gameObject(), value); }

// Follows the same order as MoreGameManager::OnEnable: ask every time, attach the listener once.
void PolicyManager::OnEnable() {
  CallHost("SetPolicy", gameObject()->name(), "setPolicy", TestValue);
  if (FirstEnable) return;
  FirstEnable = true;
  if (auto* button = GetComponent<eng::Button>()) button->onClick.AddListener(this, [] { CallHost("Policy"); });
}

void PolicyManager::setPolicy(const std::string& value) { HideEntryOnMinusOne(gameObject(), value); }

ENG_REGISTER(Game, "", ClearPackageData, eng::Behaviour) {
  // The registered name must stay equal to the one OnEnable passes to the host.
  t.Method("setClearData", &ClearPackageData::setClearData);
}
ENG_REGISTER(Game, "", EmailManager, eng::Behaviour) {
  t.Field("TestValue", &EmailManager::TestValue).Method("setEmail", &EmailManager::setEmail);
}
ENG_REGISTER(Game, "", MoreGameManager, eng::Behaviour) {
  t.Field("TestValue", &MoreGameManager::TestValue)
      .Field("FirstEnable", &MoreGameManager::FirstEnable)
      .Method("setMoreGame", &MoreGameManager::setMoreGame);
}
ENG_REGISTER(Game, "", PolicyManager, eng::Behaviour) {
  t.Field("TestValue", &PolicyManager::TestValue)
      .Field("FirstEnable", &PolicyManager::FirstEnable)
      .Method("setPolicy", &PolicyManager::setPolicy);
}
