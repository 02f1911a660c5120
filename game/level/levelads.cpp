#include "game/level/levelads.h"

#include "engine/core/debug.h"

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
  }
  return "";
}

void Show(Point point, std::function<void()> callback) {
  if (auto& h = showHook()) {
    h(point, std::move(callback));
    return;
  }
  // No ad front-end in this build: the request is refused, so no reward.
  (void)point;
}

void Toast(const std::string& text) {
  if (auto& h = toastHook()) {
    h(text);
    return;
  }
  eng::Debug::Log(text);
}

void SetHooksForTesting(ShowHook show, ToastHook toast) {
  showHook() = std::move(show);
  toastHook() = std::move(toast);
}

void ClearHooksForTesting() { SetHooksForTesting({}, {}); }

}  // namespace LevelAds
