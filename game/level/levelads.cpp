/*
 * Passes the level's ad and toast requests to the front-end, or to a test hook when one is set.
 * Show first wraps the reward callback so that running it also raises the paid count for that
 * point, then picks the route. The hooks and counts are static, so they outlast a single level.
 */
#include "game/level/levelads.h"

#include <map>

#include "engine/core/debug.h"
#include "game/ads/admanager.h"
#include "game/ads/commontoast.h"

namespace LevelAds {

namespace {
ShowHook& showHook() {
  static ShowHook h;
  return h;
}
ToastHook& toastHook() {
  static ToastHook h;
  return h;
}
}  // namespace

const char* Name(Point p) {
  switch (p) {
    case Point::StartAD: return "StartAD";
    case Point::WinAD: return "WinAD";
    case Point::LoseAD: return "LoseAD";
    case Point::DoubleAwardVideo: return "DoubleAwardVideo";
    case Point::PopInGameAD: return "PopInGameAD";
    case Point::BackAD: return "BackAD";
    case Point::AddBazookaVideo: return "AddBazookaVideo";
    case Point::AddGrenadeVideo: return "AddGrenadeVideo";
    case Point::AddBulletVideo: return "AddBulletVideo";
  }
  return "";
}

namespace {
std::map<Point, int>& paid() {
  static std::map<Point, int> m;
  return m;
}
}  // namespace

// Asking about a point that has not paid yet adds it to the map with a count of 0.
int RewardsPaid(Point point) { return paid()[point]; }

void Show(Point point, std::function<void()> callback) {
  // An empty callback stays empty, so a request without a reward is never counted. Wrapping before
  // the hook check makes rewards played by a test count as well.
  if (callback)
    callback = [point, reward = std::move(callback)] {
      // The count rises after the reward returns, so the reward itself still reads the old number.
      reward();
      ++paid()[point];
    };
  if (auto& h = showHook()) {
    h(point, std::move(callback));
    return;
  }
  ADManager::ADName name = ADManager::ADName::None;
  switch (point) {
    case Point::StartAD: name = ADManager::ADName::StartAD; break;
    case Point::WinAD: name = ADManager::ADName::WinAD; break;
    case Point::LoseAD: name = ADManager::ADName::LoseAD; break;
    case Point::DoubleAwardVideo: name = ADManager::ADName::DoubleAwardVideo; break;
    case Point::PopInGameAD: name = ADManager::ADName::PopInGameAD; break;
    case Point::BackAD: name = ADManager::ADName::BackAD; break;
    case Point::AddBazookaVideo: name = ADManager::ADName::AddBazookaVideo; break;
    case Point::AddGrenadeVideo: name = ADManager::ADName::AddGrenadeVideo; break;
    case Point::AddBulletVideo: name = ADManager::ADName::AddBulletVideo; break;
  }
  ADManager::ShowAD(name, std::move(callback), false);
}

void Toast(const std::string& text) {
  if (auto& h = toastHook()) {
    h(text);
    return;
  }
  CommonToast::Toast(text);
}

// An empty hook tests false in Show and Toast, which sends requests to the front-end again. Paid
// counts are not reset here.
void SetHooksForTesting(ShowHook show, ToastHook toast) {
  showHook() = std::move(show);
  toastHook() = std::move(toast);
}

void ClearHooksForTesting() { SetHooksForTesting({}, {}); }

}  // namespace LevelAds
