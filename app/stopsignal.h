#pragma once

namespace app {

// SIGINT and SIGTERM ask a run to end after the current frame, saving. A
// frame that is stuck (a physics step that runs for minutes) must not keep
// the process alive: if it has not ended a second after the signal, it ends
// at once with 128 + the signal number.
void InstallStopHandlers();

// True once SIGINT or SIGTERM arrived.
bool StopRequested();

}  // namespace app
