#pragma once
// The headless tools of `ricochet`: scripts against the real game, replays,
// the recorder and the level verifier. The app hands over its command line
// values; everything else lives here.
#include <iosfwd>
#include <string>
#include <vector>

namespace automation {

// Lets scripts start from {"mode": "Classic", "level": 3} and adds the game's
// steps:
//   {"do": "shoot", "aim": [x, y], "weapon": "gun", "hold": 0.1, "whenReady": true}
//       waits until the gun may fire at the point (unless whenReady is
//       false), then presses there, holds and releases
//   {"do": "waitOutcome", "seconds": 20}
//       runs frames until the level is won or lost (at most that long)
void RegisterScriptSupport();

struct ToolOptions {
  std::string script;      // --script FILE|-
  std::string replay;      // --replay FILE
  std::string record;      // --record FILE
  std::string outDir;      // --out DIR: where a script may write
  std::string saveJournal;   // --save-journal FILE: with --script, journal each save (savejournal.h)
  std::string checkJournal;  // --check-save-journal FILE: compare the store with a journal
  bool verify = false;     // --verify-levels [MODE]
  std::string verifyMode;  // empty or "all": every mode
  bool json = false;       // --json
  std::vector<std::string> solve;  // --solve LEVELFILE...
  bool write = false;              // --write: store the solver's best solution in the file
  std::string contactSheet;        // --contact-sheet MODE:CHAPTER
  std::string generate;            // --generate Classic:FIRST-LAST
  int seed = 1;                    // --seed N for --generate
  int jobs = 0;            // --jobs N: worker processes; 0: one per core
};

// True when the options ask for a script, a replay, a verification or a solve.
bool IsTool(const ToolOptions& o);

// Runs the requested tool and returns the process exit code: 0 fine, 1 a
// failed expectation / a replay that no longer ends as recorded / a level
// whose solution does not win, 2 bad input (file, script, mode).
int RunTool(const ToolOptions& o, std::ostream& out, std::ostream& err);

// The recorder: from now on every level played ends up in `path` as a
// replay (rewritten as each level ends, so it holds the last one).
void StartRecording(const std::string& path);
// Writes a level left undecided, then stops recording.
void FinishRecording();

}  // namespace automation
