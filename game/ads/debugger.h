#pragma once
#include <string>

#include "engine/core/component.h"

namespace eng {
class Object;
}

// The switch for the ad subsystem's debug log. The gate, the ad front-end and
// the reward box write their diagnostic lines through ELog, so a release
// build stays quiet unless someone turns this on. It only controls logging;
// lifting the ad restrictions is ADCensor::SetDebugMode.
class Debugger : public eng::Behaviour {
  ENG_COMPONENT(Debugger)

 public:
  static inline bool debugMode = false;

  static bool DebugMode() { return debugMode; }
  static void SetDebugMode(bool on);
  // Writes `content` (with its context object) to the log while debug mode is on.
  static void ELog(const std::string& content, const eng::Object* context = nullptr);
};
