#pragma once
// The save journal of kill tests: a run started with --save-journal FILE
// appends to FILE, as each save to the store on disk happens,
//   {"saving": N, "prefs": {...every saved value...}}   before its commit
//   {"saved": N}                                        after it
// one whole line per write(2), so a SIGKILL leaves every line before it
// intact. A store the killed run left must then hold exactly the values of
// the last save seen through, or of a save seen starting after it (a kill
// between its commit and its "saved" line). Only tool runs keep a journal.
#include <iosfwd>
#include <string>

namespace automation {

// Starts the journal (the file is emptied); false with `error` when it
// cannot be written.
bool StartSaveJournal(const std::string& path, std::string& error);
void StopSaveJournal();

// --check-save-journal FILE: compares the store this process opened with
// the journal. Prints one JSON line: the saves journaled and seen through,
// which one the store matches (or the keys that differ from the last one
// saved). 0 when it matches, 1 when not, 2 when the journal cannot be read.
int CheckSaveJournal(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace automation
