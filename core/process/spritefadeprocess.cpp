/*
 * Steps a sprite's alpha linearly from the value read in SetInfo to the target, once any delay has
 * run out. Update tracks the time, while TimeUpdated computes and writes the colour, also for the
 * final step in OnTerminate.
 */
#include "core/process/spritefadeprocess.h"

#include "engine/math/mathf.h"

namespace Tavoro::Core::Runtime::Process {

void SpriteFadeProcess::SetInfo(ColorTarget _spriteRenderer, float _toAlpha, float _duration, float _delay,
                                std::function<void()> _onCompletedAction) {
  spriteRenderer = std::move(_spriteRenderer);
  // Read before the delay starts, so alpha changes made while the process waits do not move the
  // starting point of the fade.
  fromAlpha = spriteRenderer.alpha();
  toAlpha = _toAlpha;
  duration = _duration;
  delay = _delay;
  isDelaying = _delay > 0;
  onCompletedAction = std::move(_onCompletedAction);
  ClearAttached();
}

void SpriteFadeProcess::Update(float dt) {
  t += dt;
  if (isDelaying) {
    // The rest of this step after the delay is dropped; nothing is drawn yet.
    if (t >= delay) {
      t = 0;
      isDelaying = false;
    }
    return;
  }
  if (t >= duration) SetState(ProcessState::TERMINATED);
  else TimeUpdated();
}

void SpriteFadeProcess::OnTerminate() {
  t = duration;
  TimeUpdated();
  if (onCompletedAction) onCompletedAction();
}

void SpriteFadeProcess::TimeUpdated() {
  if (!spriteRenderer.Exists()) {
    Cancel();
    return;
  }
  const float u = duration > 0 ? eng::Mathf::Clamp01(t / duration) : 1.0f;
  curColor.a = fromAlpha + (toAlpha - fromAlpha) * u;
  spriteRenderer.SetColor(curColor);
}

}  // namespace Tavoro::Core::Runtime::Process
