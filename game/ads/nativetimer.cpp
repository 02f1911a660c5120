#include "game/ads/nativetimer.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"

void NativeTimer::Start() {
  if (existTimer) {
    // A later scene's timer: the first one keeps the rhythm.
    eng::Destroy(gameObject());
    return;
  }
  existTimer = true;
  eng::DontDestroyOnLoad(gameObject());
  Invoke("Show", static_cast<float>(interval));
}

void NativeTimer::Show() {
  ADManager::ShowAD(adName, nullptr, blackAD);
  // The panel comes with every round, whether the gate let the ad through or not.
  if (popPanelTemplate) {
    if (panelShowing) panelShowing->SetActive(true);
    else panelShowing = eng::Instantiate(popPanelTemplate);
  }
  Invoke("Show", static_cast<float>(interval));
}

ENG_REGISTER(Game, "", NativeTimer, eng::Behaviour) {
  t.Field("interval", &NativeTimer::interval)
      .Static("existTimer", &NativeTimer::existTimer)
      .Field("blackAD", &NativeTimer::blackAD)
      .Field("adName", &NativeTimer::adName)
      .Method("Show", &NativeTimer::Show);
}
