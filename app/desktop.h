#pragma once
// The desktop window: SDL window and renderer, events to input, fullscreen,
// remembered size, pause when minimised.
#include <string>

#include "app/options.h"

namespace app {

// Why a window cannot be opened here ("" when it can be tried).
std::string NoDisplayReason();

// Runs frames in a window until the game quits, the window closes or the
// options' bound is reached. Returns the exit code.
int RunWindowed(const Options& options);

}  // namespace app
