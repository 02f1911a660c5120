#pragma once
#include <memory>

class SkinManager;

// The shop's skin catalogue: our own characters, each with a head, a body
// and an arm drawn as flat shapes, a cost and a name key of the text table.
// Skins 9 and 12 are the special ones (a daily gift, a rewarded video).
namespace content {

// Loads the catalogue once (owning skin 0) and returns the shared asset.
std::shared_ptr<SkinManager> SkinCatalogue();
// Skins in the catalogue.
int SkinCount();

}  // namespace content
