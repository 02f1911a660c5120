#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

class ADCensor;

// The game's one door to advertisements. It names the point in play, asks
// the ad gate, and tells the host to show the ad of that name; the host
// reports a finished rewarded video by sending "Video_CallBack" to the object
// "ADManager", which runs the reward stored for the ad sent last.
class ADManager : public eng::Behaviour {
  ENG_COMPONENT(ADManager)

 public:
  // The identifiers are also the method names sent to the host.
  enum class ADName : int32_t {
    None = 0,
    StartAD = 1,
    WinAD = 2,
    LoseAD = 3,
    BackAD = 4,
    PopInGameAD = 5,
    ShopPanelAD = 6,
    OtherMissionAD = 7,
    AutoAD = 8,
    DoubleAwardVideo = 9,
    AddBazookaVideo = 10,
    AddGrenadeVideo = 11,
    // The extra-shots panel's video: one more reload.
    AddBulletVideo = 12,
  };
  using Callback = std::function<void()>;

  static inline eng::Ref<ADManager> instance;
  static inline ADName currentAD = ADName::None;
  static inline std::optional<std::map<ADName, Callback>> callBackDictionary;

  // The gate as the front-end configures it on first use: block time
  // 2024-12-19 19:00:00 Beijing, device clock, work-day rule only.
  static ADCensor& censor();

  static ADName CurrentAD() { return currentAD; }
  // The callback map, built on first use.
  static std::map<ADName, Callback>& CallBackDictionary();

  // Asks the gate, stores the callback under the ad name and asks the host to
  // show it. A refused request, or None, sends nothing and drops the callback.
  // `offer` says what watching gives where one ad name serves several offers
  // (the host's placeholder shows it); empty: the name's usual offer.
  static void ShowAD(ADName adName, Callback callback, bool restrictAD, const std::string& offer = {});
  // The host's report of a finished rewarded video.
  void Video_CallBack();

  // The live instance; found in the scene or created.
  static ADManager* Instance();
  // A scene object "ADManager" with this component, made the instance, with
  // the callback map in place.
  static void CreateInstance();
  // Replaces the map with one that holds no callback for any ad name.
  static void InitCallBacks();
  static void ELog(const std::string& text);

  // "StartAD", "DoubleAwardVideo"...; "" for a value outside the list.
  static const char* ToString(ADName name);

  void Awake() override;
  void Start() override;

  // Forgets the instance, the map, the last ad and the gate's configuration
  // (tests, a fresh run).
  static void ResetState();

 private:
  static void SendToHost(ADName adName, bool rewardWaiting, const std::string& offer);
};
