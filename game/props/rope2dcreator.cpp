/*
 * Builds a chain of hinged segments between two points and, in play, hides the rope's line once
 * the tracked object is gone. Generate fills `segments` in order from A, and other code reads that
 * list to draw the rope. Delete undoes the build.
 */
#include "game/props/rope2dcreator.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/physics/hingejoint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/linerenderer.h"

void Rope2DCreator::Awake() {
  line = GetComponent<eng::LineRenderer>();
  if (line) line->SetEnabled(true);
}

void Rope2DCreator::Update() {
  if (!trackedObject && line) line->SetEnabled(false);
}

// With four segments, indexes 0 to 3 give 0, 0.25, 0.5 and 0.75 of the way. Without both ends or a
// positive count the result is the origin.
eng::Vector2 Rope2DCreator::SegmentPosition(int i) const {
  if (!pointA || !pointB || segmentsCount <= 0) return {};
  float t = std::clamp(1.0f / static_cast<float>(segmentsCount) * static_cast<float>(i), 0.0f, 1.0f);
  eng::Vector3 a = pointA->position(), b = pointB->position();
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

void Rope2DCreator::Generate() {
  // This drops the old references but destroys no objects, so call Delete before building again.
  segments.assign(std::max(0, segmentsCount), {});
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    eng::Vector2 at = SegmentPosition(i);
    eng::GameObject* seg = eng::Instantiate(hingeTemplate, {at.x, at.y, 0}, eng::Quaternion::identity(), transform());
    if (!seg) continue;
    segments[i] = seg->transform();
    // The first segment has no predecessor, and one that follows a failed segment has nothing to
    // join; both keep the template's own connection.
    if (i == 0 || !segments[i - 1]) continue;
    if (auto* hinge = seg->GetComponent<eng::HingeJoint2D>())
      hinge->SetConnectedBody(segments[i - 1]->gameObject()->GetComponent<eng::Rigidbody2D>());
  }
}

void Rope2DCreator::Delete() {
  // Going backwards keeps the remaining indexes valid while children vanish at once.
  for (int i = transform()->childCount() - 1; i >= 0; --i) eng::DestroyImmediate(transform()->GetChild(i)->gameObject());
  segments.clear();
}

ENG_REGISTER(Game, "", Rope2DCreator, eng::Behaviour) {
  t.Field("segmentsCount", &Rope2DCreator::segmentsCount)
      .Property("segments", [](const Rope2DCreator& r) { return static_cast<int32_t>(r.segments.size()); })
      .Method("Generate", &Rope2DCreator::Generate)
      .Method("Delete", &Rope2DCreator::Delete);
}
