#pragma once
#include <iosfwd>
#include <string>

namespace debugdraw {

// `ricochet --convert-composites LEVELFILE`: for every wall of the level that
// is built from tiles, saves its composite outline paths into the wall's
// converter (each path marked closed when it ends where it starts), rebuilds
// the wall as one rounded polygon to check that it converts, and writes the
// saved paths back into the file. The rest of the file keeps its order.
// Returns 0 when the file was written, 2 when it could not be read, is not a
// valid level or could not be written (said on `err`).
int ConvertComposites(const std::string& levelFile, std::ostream& out, std::ostream& err);

}  // namespace debugdraw
