#pragma once
// A chapter's contact sheet: every level's opening frame, small, with its
// number, fewest shots, first-shot winning share and narrowest aim window
// written under it, in one PNG, for a look at the whole chapter at once.
#include <string>
#include <vector>

#include "automation/solver.h"

namespace automation {

inline constexpr int kChapterLevels = 16;

// The levels of chapter `chapter` (1-based) of the mode found on disk.
std::vector<int> ChapterLevels(GameMode mode, int chapter);

// Renders the sheet of the levels `reports` describe (in their order) to
// `path`. False with `error` when a level does not load or the file cannot
// be written.
bool RenderContactSheet(const std::vector<SolveReport>& reports, const std::string& title, const std::string& path,
                        std::string& error);

// A play of `shots` as a picture sequence, for a look at how it wins: each
// shot's release and moments spread from the first release to the outcome,
// four to a row with the level frame (and the shot fired) under each, and
// `title` above them. False with `error` when the level does not load or
// the file cannot be written.
bool RenderPlaySequence(GameMode mode, int level, const std::vector<ReplayShot>& shots, const std::string& title,
                        const std::string& path, std::string& error);

}  // namespace automation
