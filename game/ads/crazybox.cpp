/*
 * Runs the reward-box game. CrazyBoxManager keeps the overlay's shared instance and checks its
 * gate rule before each show; CrazyBox inside it drains the bar frame by frame and adds to it on
 * taps. Enabling the box starts a fresh round, a tap that brings the bar to 0.6 closes the overlay
 * after a short wait, and a bar drained to empty raises loseEvent. ShowBoxTimer just records
 * itself as an instance and persists across scenes.
 */
#include "game/ads/crazybox.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/resources.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/animator.h"
#include "engine/time/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/adcensor.h"
#include "game/ads/admanager.h"
#include "game/ads/adresources.h"
#include "game/ads/debugger.h"

// ---- overlay ------------------------------------------------------------------------

void CrazyBoxManager::Awake() {
  instance = this;
  // Keeps the instance alive across scene loads, so later shows reuse this overlay.
  eng::DontDestroyOnLoad(gameObject());
}

void CrazyBoxManager::CreateCarzyBox() {
  if (!instance) {
    RegisterAdResources();
    eng::Prefab prefab = eng::Resources::LoadTemplate("CrazyBoxDemo/CrazyBoxCanvas");
    if (!prefab) {
      eng::Debug::LogError("CrazyBox: the \"CrazyBoxDemo/CrazyBoxCanvas\" template is missing");
      return;
    }
    eng::Instantiate(prefab);  // its creation makes it the instance
    if (!instance) {
      eng::Debug::LogError("CrazyBox: the reward box template has no CrazyBoxManager");
      return;
    }
  }
  instance->ShowCarzyBox();
}

void CrazyBoxManager::ShowCrazyBox() {
  if (instance) instance->ShowCarzyBox();
}

void CrazyBoxManager::DestroyCarzyBox() {
  if (instance) eng::Destroy(instance->gameObject());
  // Cleared at once, so a CreateCarzyBox right after this builds a new overlay instead of showing
  // the one being destroyed.
  instance.Reset();
}

// With blackAD off the gate is not asked at all.
bool CrazyBoxManager::GateAllows() const { return !blackAD || ADManager::censor().CanShowCustom(blackAD); }

// The true stands for blackAD's default, as there is no overlay to ask yet.
bool CrazyBoxManager::WouldShow() { return instance ? instance->GateAllows() : ADManager::censor().CanShowCustom(true); }

void CrazyBoxManager::ShowCarzyBox() {
  if (!GateAllows()) {
    Debugger::ELog("CrazyBox Block By Area");  // whichever rule refused
    return;
  }
  // Both levels are needed, since HideCarzyBox switches off the root as well as the panel.
  gameObject()->SetActive(true);
  if (carzyBoxPanel) carzyBoxPanel->SetActive(true);
}

void CrazyBoxManager::HideCarzyBox() {
  gameObject()->SetActive(false);
  if (carzyBoxPanel) carzyBoxPanel->SetActive(false);
}

// ---- box ----------------------------------------------------------------------------

CrazyBoxManager* CrazyBox::Overlay() const {
  if (auto* own = GetComponentInParent<CrazyBoxManager>()) return own;
  return CrazyBoxManager::instance.get();
}

float CrazyBox::fill() const { return progressBar ? progressBar->fillAmount : 0; }

void CrazyBox::OnEnable() {
  if (progressBar) {
    progressBar->fillAmount = 0;
    progressBar->gameObject()->SetActive(true);
  }
  if (bonusText) bonusText->gameObject()->SetActive(false);
  finished = false;
}

void CrazyBox::Update() {
  if (!progressBar) return;
  float f = progressBar->fillAmount;
  // A fresh box does not drain until the first tap; a full one no more.
  if (f <= 0 || f >= 1) return;
  // At the default 0.35 per second, a first tap's 0.09 is gone in about 0.26 s.
  f -= eng::Time::deltaTime * decrease;
  if (f > 0) {
    progressBar->fillAmount = f;
    return;
  }
  // Zero also trips the early return above, so one drain raises one loss.
  progressBar->fillAmount = 0;
  CrazyBoxManager* overlay = Overlay();
  if (!overlay) return;
  // Raise the event even when the overlay closes itself first.
  eng::Ref<CrazyBoxManager> keep(overlay);
  // Hiding comes first, so a listener that shows the overlay again is not overruled.
  if (overlay->dismissOnLose) overlay->HideCarzyBox();
  if (keep) keep->loseEvent.Invoke();
}

void CrazyBox::OnClickBox() {
  // Taps during the closing delay change nothing.
  if (finished || !progressBar) return;
  progressBar->fillAmount += hitValue;
  // Sets up the next tap: one frame's drain plus 0.15. At 60 frames a second that is about 0.156,
  // so after a first tap of 0.09 the goal takes at least five taps, as four reach only 0.09 + 3 *
  // 0.156 = 0.558.
  hitValue = decrease * eng::Time::deltaTime + 0.15f;
  if (icon)
    if (auto* anim = icon->GetComponent<eng::Animation>()) anim->Play("Box");
  if (progressBar->fillAmount >= 0.6f) {
    finished = true;
    StartCoroutine(CloseAfterGoal());
  }
}

eng::Routine CrazyBox::CloseAfterGoal() {
  // The bar keeps draining meanwhile, but at the default values 0.2 s costs about 0.07, so a bar
  // at 0.6 does not turn into a loss.
  co_await eng::WaitForSeconds{delayTime};
  if (CrazyBoxManager* overlay = Overlay()) overlay->HideCarzyBox();
}

// ---- timer --------------------------------------------------------------------------

void ShowBoxTimer::Awake() { instance = this; }
void ShowBoxTimer::Start() { eng::DontDestroyOnLoad(gameObject()); }

ENG_REGISTER(Game, "", CrazyBoxManager, eng::Behaviour) {
  t.Field("blackAD", &CrazyBoxManager::blackAD)
      .Field("dismissOnLose", &CrazyBoxManager::dismissOnLose)
      .Method("ShowCarzyBox", &CrazyBoxManager::ShowCarzyBox)
      .Method("HideCarzyBox", &CrazyBoxManager::HideCarzyBox)
      .StaticMethod("CreateCarzyBox", [] { CrazyBoxManager::CreateCarzyBox(); })
      .StaticMethod("ShowCrazyBox", [] { CrazyBoxManager::ShowCrazyBox(); })
      .StaticMethod("DestroyCarzyBox", [] { CrazyBoxManager::DestroyCarzyBox(); });
}

ENG_REGISTER(Game, "", CrazyBox, eng::Behaviour) {
  t.Field("hitValue", &CrazyBox::hitValue)
      .Field("decrease", &CrazyBox::decrease)
      .Field("delayTime", &CrazyBox::delayTime)
      .Field("finished", &CrazyBox::finished)
      .Property("fill", [](const CrazyBox& b) { return b.fill(); })
      .Method("OnClickBox", &CrazyBox::OnClickBox);
}

ENG_REGISTER(Game, "", ShowBoxTimer, eng::Behaviour) {
  t.Field("interval", &ShowBoxTimer::interval)
      .Field("areaRestrict", &ShowBoxTimer::areaRestrict)
      .Method("ShowBox", &ShowBoxTimer::ShowBox);
}
