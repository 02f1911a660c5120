/*
 * Copies the segment positions of the rope on the same object into its line renderer each frame.
 */
#include "game/props/ropeline.h"

#include "engine/core/gameobject.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/linerenderer.h"
#include "game/props/rope2dcreator.h"

void RopeLine::Awake() {
  rope = GetComponent<Rope2DCreator>();
  line = GetComponent<eng::LineRenderer>();
  if (!line) return;
  line->SetEnabled(true);
  // The point count is set once, here, so the segments must exist by now; ones added later are not
  // drawn.
  line->SetPositionCount(rope ? static_cast<int>(rope->segments.size()) : 0);
}

void RopeLine::Update() {
  if (!rope || !line) return;
  // A segment that is gone leaves its point where it was last set.
  for (int i = 0; i < static_cast<int>(rope->segments.size()) && i < line->positionCount(); ++i)
    if (auto& seg = rope->segments[i]) line->SetPosition(i, seg->position());
}

ENG_REGISTER(Game, "", RopeLine, eng::Behaviour) {}
