/*
 * Holds the switch for the ad code's diagnostic lines: ELog drops them while it is off, whereas
 * SetDebugMode logs each change regardless.
 */
#include "game/ads/debugger.h"

#include "engine/core/debug.h"
#include "engine/reflection/typeregistry.h"

void Debugger::SetDebugMode(bool on) {
  debugMode = on;
  eng::Debug::Log(on ? "DebugMode on,all ad will be shown" : "DebugMode off,hiding content");
}

void Debugger::ELog(const std::string& content, const eng::Object* context) {
  if (debugMode) eng::Debug::Log(content, context);
}

ENG_REGISTER(Game, "", Debugger, eng::Behaviour) {
  t.Static("debugMode", &Debugger::debugMode);
}
