/*
 * Both fades take the same step, so their direction comes only from the start and end alphas set
 * at construction.
 */
#include "core/process/interpolateprocess.h"

namespace Tavoro::Core::Runtime::Process {

void FadeInProcess::TimeUpdated() { graphic.SetColor(graphic.color().WithAlpha(CurrentValue())); }
void FadeOutProcess::TimeUpdated() { graphic.SetColor(graphic.color().WithAlpha(CurrentValue())); }

}  // namespace Tavoro::Core::Runtime::Process
