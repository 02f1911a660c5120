/*
 * Forwards calls by name to the host activity and drops any std::exception they raise, so a menu
 * entry carries on as if no answer had come.
 */
#include "game/ads/hostcall.h"

#include <exception>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/host/hostbridge.h"

void CallHost(const std::string& method) {
  try {
    eng::HostBridge::CurrentActivity().Call(method);
  } catch (const std::exception&) {
  }
}

void CallHost(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
  try {
    eng::HostBridge::CurrentActivity().Call(method, a, b, c);
  } catch (const std::exception&) {
  }
}

bool HideEntryOnMinusOne(eng::GameObject* entry, const std::string& value) {
  // A null entry gives false even for "-1", since nothing was hidden.
  if (value != "-1" || !entry) return false;
  eng::Debug::Log("隐藏" + entry->name(), entry);
  entry->SetActive(false);
  return true;
}
