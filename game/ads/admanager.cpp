#include "game/ads/admanager.h"

#include <exception>
#include <memory>

#include "engine/core/findobjects.h"
#include "engine/core/gameobject.h"
#include "engine/host/hostbridge.h"
#include "engine/reflection/typeregistry.h"
#include "game/ads/adcensor.h"
#include "game/ads/debugger.h"

namespace {

std::unique_ptr<ADCensor>& CensorSlot() {
  static std::unique_ptr<ADCensor> censor;
  return censor;
}

}  // namespace

ADCensor& ADManager::censor() {
  auto& slot = CensorSlot();
  if (!slot) slot = std::make_unique<ADCensor>(1734606000, false, ADCensor::WorkDay);
  return *slot;
}

std::map<ADManager::ADName, ADManager::Callback>& ADManager::CallBackDictionary() {
  if (!callBackDictionary) InitCallBacks();
  return *callBackDictionary;
}

void ADManager::InitCallBacks() {
  callBackDictionary.emplace();
  for (int v = static_cast<int>(ADName::None); v <= static_cast<int>(ADName::AddBulletVideo); ++v)
    (*callBackDictionary)[static_cast<ADName>(v)] = nullptr;
}

const char* ADManager::ToString(ADName name) {
  switch (name) {
    case ADName::None: return "None";
    case ADName::StartAD: return "StartAD";
    case ADName::WinAD: return "WinAD";
    case ADName::LoseAD: return "LoseAD";
    case ADName::BackAD: return "BackAD";
    case ADName::PopInGameAD: return "PopInGameAD";
    case ADName::ShopPanelAD: return "ShopPanelAD";
    case ADName::OtherMissionAD: return "OtherMissionAD";
    case ADName::AutoAD: return "AutoAD";
    case ADName::DoubleAwardVideo: return "DoubleAwardVideo";
    case ADName::AddBazookaVideo: return "AddBazookaVideo";
    case ADName::AddGrenadeVideo: return "AddGrenadeVideo";
    case ADName::AddBulletVideo: return "AddBulletVideo";
  }
  return "";
}

void ADManager::ShowAD(ADName adName, Callback callback, bool restrictAD, const std::string& offer) {
  // The gate runs for every request, None included: it starts the look-ups.
  bool allowed = censor().CanShowCustom(restrictAD);
  if (adName == ADName::None || !allowed) return;
  if (!instance) CreateInstance();
  currentAD = adName;
  bool rewardWaiting = static_cast<bool>(callback);
  CallBackDictionary()[adName] = std::move(callback);
  SendToHost(adName, rewardWaiting, offer);
}

void ADManager::SendToHost(ADName adName, bool rewardWaiting, const std::string& offer) {
  const char* method = ToString(adName);
  if (!*method) return;
  // Without a host, or with a host that lacks the method, no ad is shown and
  // no report will come; that is not worth a log line.
  try {
    eng::HostActivity& host = eng::HostBridge::CurrentActivity();
    // The host shows a rewarded video only when a reward waits for it.
    host.ExpectReward(rewardWaiting);
    host.ExpectOffer(offer);
    host.Call(method);
  } catch (const std::exception&) {
  }
}

void ADManager::Video_CallBack() {
  auto& map = CallBackDictionary();
  auto it = map.find(currentAD);
  if (it == map.end() || !it->second) return;
  // A copy: the reward may ask for another ad and replace the stored one.
  Callback reward = it->second;
  reward();
}

ADManager* ADManager::Instance() {
  if (instance) return instance.get();
  if (auto* found = eng::FindObjectOfType<ADManager>()) {
    instance = found;
    return found;
  }
  CreateInstance();
  return instance.get();
}

void ADManager::CreateInstance() {
  eng::GameObject* go = eng::GameObject::Create("ADManager");
  auto* manager = go->AddComponent<ADManager>();
  instance = manager;
  // Built once: a callback stored before the instance's first frame stays.
  CallBackDictionary();
}

void ADManager::ELog(const std::string& text) { Debugger::ELog(text, nullptr); }

void ADManager::Awake() {
  if (instance) return;
  instance = this;
  // At once rather than at the first frame: a scene change in the frame of
  // the first request must not take the host's receiver away.
  eng::DontDestroyOnLoad(gameObject());
}

void ADManager::Start() {
  // The map is not rebuilt here: the first rewarded request of a run is
  // stored before this runs, and its reward must still be paid.
  eng::DontDestroyOnLoad(gameObject());
}

void ADManager::ResetState() {
  instance.Reset();
  currentAD = ADName::None;
  callBackDictionary.reset();
  CensorSlot().reset();
}

ENG_REGISTER(Game, "", ADManager, eng::Behaviour) {
  t.Method("Video_CallBack", &ADManager::Video_CallBack)
      .Static("currentAD", &ADManager::currentAD)
      .StaticMethod("CreateInstance", [] { ADManager::CreateInstance(); })
      .StaticMethod("InitCallBacks", [] { ADManager::InitCallBacks(); });
}
