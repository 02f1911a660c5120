// What the settings toggles do in a level: the sound toggles silence the
// effects (the level has no music), and with vibration on the phone buzzes
// briefly when a level is won.
#include "content/levelsceneparts.h"
#include "content/menukeys.h"
#include "core/utils/vibrationutils.h"
#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "game/level/gamemanager.h"
#include "game/menu/setting.h"

namespace content {

namespace {

class WinBuzz : public eng::Behaviour {
  ENG_COMPONENT(WinBuzz)

 public:
  static constexpr int kVibration = 2;

  void Update() override {
    GameManager* gm = GameManager::Instance.get();
    const bool won = gm && gm->hasWon;
    if (won && !won_ && Setting::IsOn(kVibration)) Tavoro::Core::Runtime::Utils::VibrationUtils::Vibrate(80);
    won_ = won;
  }

 private:
  bool won_ = false;
};

}  // namespace

void BuildLevelSettings(LevelSceneParts&) {
  AddAudioSettings(false);
  eng::GameObject::Create("WinBuzz")->AddComponent<WinBuzz>();
}

}  // namespace content

ENG_REGISTER(Game, "content", content::WinBuzz, eng::Behaviour) {}
