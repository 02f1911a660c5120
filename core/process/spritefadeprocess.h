#pragma once
#include <functional>

#include "core/pool/ipoolable.h"
#include "core/process/colortarget.h"
#include "core/process/process.h"

namespace Tavoro::Core::Runtime::Process {

// Fades a sprite renderer from its current alpha to toAlpha after an optional
// delay, drawing it white with the new alpha. Cancels itself when the
// renderer is gone. Reusable through a MemoryPool: SetInfo prepares a new use.
class SpriteFadeProcess : public Process, public Pool::IPoolable {
 public:
  SpriteFadeProcess() = default;

  void SetInfo(ColorTarget _spriteRenderer, float _toAlpha, float _duration, float _delay,
               std::function<void()> _onCompletedAction = nullptr);

  float T() const { return t; }
  eng::Color CurColor() const { return curColor; }

  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override { t = 0; }
  void OnTerminate() override;
  void Reset() override { t = 0; }
  virtual void TimeUpdated();

 protected:
  ColorTarget spriteRenderer;
  float fromAlpha = 0;
  float toAlpha = 0;
  float t = 0;
  float duration = 0;
  float delay = 0;
  bool isDelaying = false;
  std::function<void()> onCompletedAction;
  eng::Color curColor = eng::Color::white();
};

}  // namespace Tavoro::Core::Runtime::Process
