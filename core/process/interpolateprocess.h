#pragma once
#include "core/process/colortarget.h"
#include "core/process/timedprocess.h"

namespace Tavoro::Core::Runtime::Process {

// A number going from startValue to endValue over the duration (not clamped).
class InterpolateProcess : public TimedProcess {
 public:
  InterpolateProcess(float duration, float startValue, float endValue)
      : TimedProcess(duration), startValue(startValue), difference(endValue - startValue) {}

  float CurrentValue() const { return startValue + difference * (t / duration); }
  float StartValue() const { return startValue; }
  float EndValue() const { return startValue + difference; }

 protected:
  const float startValue;
  const float difference;
};

// Lowers a graphic's alpha, 1 to 0 unless told otherwise. Every step keeps the
// graphic's red, green and blue and writes the alpha; the last step writes the
// end alpha exactly. The current alpha, where asked for, is read once here.
class FadeInProcess : public InterpolateProcess {
 public:
  FadeInProcess(float duration, ColorTarget graphic) : FadeInProcess(duration, std::move(graphic), 1.0f, 0.0f) {}
  FadeInProcess(float duration, ColorTarget graphic, bool fromCurrentAlpha)
      : FadeInProcess(duration, graphic, fromCurrentAlpha ? graphic.alpha() : 1.0f, 0.0f) {}
  FadeInProcess(float duration, ColorTarget graphic, float endAlpha)
      : FadeInProcess(duration, std::move(graphic), 1.0f, endAlpha) {}
  FadeInProcess(float duration, ColorTarget graphic, float startAlpha, float endAlpha)
      : InterpolateProcess(duration, startAlpha, endAlpha), graphic(std::move(graphic)) {}
  FadeInProcess(float duration, ColorTarget graphic, float endAlpha, bool fromCurrentAlpha)
      : FadeInProcess(duration, graphic, fromCurrentAlpha ? graphic.alpha() : 1.0f, endAlpha) {}

  void TimeUpdated() override;

 protected:
  ColorTarget graphic;
};

// Raises a graphic's alpha, 0 to 1 unless told otherwise.
class FadeOutProcess : public InterpolateProcess {
 public:
  FadeOutProcess(float duration, ColorTarget graphic) : FadeOutProcess(duration, std::move(graphic), 0.0f, 1.0f) {}
  FadeOutProcess(float duration, ColorTarget graphic, bool fromCurrentAlpha)
      : FadeOutProcess(duration, graphic, fromCurrentAlpha ? graphic.alpha() : 0.0f, 1.0f) {}
  FadeOutProcess(float duration, ColorTarget graphic, float endAlpha)
      : FadeOutProcess(duration, std::move(graphic), 0.0f, endAlpha) {}
  FadeOutProcess(float duration, ColorTarget graphic, float startAlpha, float endAlpha)
      : InterpolateProcess(duration, startAlpha, endAlpha), graphic(std::move(graphic)) {}
  FadeOutProcess(float duration, ColorTarget graphic, float endAlpha, bool fromCurrentAlpha)
      : FadeOutProcess(duration, graphic, fromCurrentAlpha ? graphic.alpha() : 0.0f, endAlpha) {}

  void TimeUpdated() override;

 protected:
  ColorTarget graphic;
};

}  // namespace Tavoro::Core::Runtime::Process
