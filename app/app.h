#pragma once
#include <string>

#include "app/options.h"
#include "app/stopsignal.h"

namespace app {

// Runs the game as the options say (window or headless) and returns the
// process exit code.
int Run(const Options& options, const std::string& program);

// The game data folder: --game-data, else a data folder installed with the
// executable (<exe dir>/data, or share/ricochet/ beside the bin/ folder it
// was installed into), else the source tree's data/ (when run from the
// build tree).
std::string GameDataDirectory(const Options& options);

// With RICOCHET_REPORT_FIRST_FRAME set, prints "first frame presented" on
// standard output once the first frame is on screen (start-up benchmark).
void ReportFirstFrame();

// The settings written when settings.json is first made.
const char* DefaultSettingsJson();

}  // namespace app
