#pragma once
// `ricochet --headless --solve LEVELFILE... [--json] [--write] [--out DIR]
// [--jobs N]`: the solver over level files, side by side, with a report per
// level (and with --out its win as a picture sequence).
#include <iosfwd>
#include <optional>
#include <string>

#include "automation/tools.h"
#include "game/level/savekeys.h"

namespace automation {

// The mode and number of a level file from its path
// (".../classic/007.json" is Classic 7).
std::optional<std::pair<GameMode, int>> LevelOfPath(const std::string& path);

// Exit code: 0 every level solved as the level check passes it, 1 not, 2 a
// file that cannot be read or named.
int SolveTool(const ToolOptions& o, std::ostream& out, std::ostream& err);

// `--contact-sheet MODE:CHAPTER [--out DIR]`: solves every level of the
// chapter and draws its contact sheet to DIR/<mode>-<chapter>.png. Exit
// codes as SolveTool's.
int ContactSheetTool(const ToolOptions& o, std::ostream& out, std::ostream& err);

// `--generate Classic:FIRST-LAST [--seed N]`: for each level, candidates of
// the chapter plan's archetype, solved until one is on the curve (at most
// 8), written with its budget and solution into the game's data folder.
// Exit code 1 when a level kept a candidate off the curve.
int GenerateTool(const ToolOptions& o, std::ostream& out, std::ostream& err);

}  // namespace automation
