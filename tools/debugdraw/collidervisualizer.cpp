/*
 * Turns the colliders of an object and its children into one list of world-space points and feeds
 * it to a line renderer. Each update gathers the list afresh: every collider is matched by its
 * dynamic type to an outline helper, which appends local points, and that new stretch is then
 * moved to world space. The list is compared with the last one written, and the renderer is
 * touched only when they differ.
 */
#include "tools/debugdraw/collidervisualizer.h"

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics3d/collider3d.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/material.h"
#include "tools/debugdraw/outlines.h"

using eng::Vector3;
using debugdraw::Points;

namespace {

std::string PointText(Vector3 p) { return eng::Concat("(", p.x, ", ", p.y, ", ", p.z, ")"); }

// Local points of a shape, from `from` on, to world space through the
// transform of the object the collider sits on (so a child's shape is drawn
// where the child is).
void ToWorld(const eng::Transform& t, Points& points, size_t from) {
  for (size_t i = from; i < points.size(); ++i) points[i] = t.TransformPoint(points[i]);
}

}  // namespace

void ColliderVisualizer::OnEnable() { SetUpLine(); }

void ColliderVisualizer::SetUpLine() {
  // Enabling again finds the renderer added the first time. A renderer that was already on the
  // object keeps its material, texture mode and shadow settings; only the pen, sorting order and
  // world-space flag are set on it.
  auto* lr = GetComponent<eng::LineRenderer>();
  if (!lr) {
    lr = gameObject()->AddComponent<eng::LineRenderer>();
    if (auto material = eng::Material::Load("ColliderBoxLine")) lr->material = *material;
    lr->textureMode = eng::LineTextureMode::Tile;
    lr->castShadows = false;
    lr->receiveShadows = false;
  }
  lr->startColor = lr->endColor = lineColor;
  lr->startWidth = lr->endWidth = lineWidth;
  lr->sortingOrder = sortingOrder;
  // The gathered points are already in world space; a local-space line would apply the object's
  // transform a second time.
  lr->useWorldSpace = true;
  lineRenderer = lr;
}

void ColliderVisualizer::Update() {
  eng::LineRenderer* lr = lineRenderer.get();
  if (!lr) return;
  // The pen every frame, so a colour or width changed on the component shows at once.
  lr->startColor = lr->endColor = lineColor;
  lr->startWidth = lr->endWidth = lineWidth;
  Points points = GatherPoints();
  if (!Changed(points)) return;
  // The renderer gets the points before they are moved into lastVertices, since the move leaves
  // the local list without them.
  lr->SetPositions(points);
  lastVertices = std::move(points);
}

bool ColliderVisualizer::Changed(const Points& points) const {
  // Before the first write there is nothing to compare with, so even an empty list is written
  // once. Equal sizes are also what keeps the indexing below in range.
  if (!lastVertices || lastVertices->size() != points.size()) return true;
  // The limit is a squared distance, about 0.032 units: a shift of 0.03 gives 0.0009 and is
  // ignored, 0.04 gives 0.0016 and redraws. The comparison is with the points last written, not
  // last gathered, so slow drift adds up until it crosses the limit.
  for (size_t i = 0; i < points.size(); ++i)
    if ((points[i] - (*lastVertices)[i]).sqrMagnitude() > 0.001f) return true;
  return false;
}

Points ColliderVisualizer::GatherPoints() {
  Points out;
  for (auto* c : GetComponentsInChildren<eng::Collider2D>())
    if (c->enabled()) AddCollider2D(*c, out);
  for (auto* c : GetComponentsInChildren<eng::Collider>()) AddCollider3D(*c, out);
  return out;
}

void ColliderVisualizer::AddCollider2D(const eng::Collider2D& c, Points& out) {
  // Points before this index belong to earlier colliders and are already in world space, so they
  // must not be transformed again.
  size_t from = out.size();
  if (dynamic_cast<const eng::CompositeCollider2D*>(&c)) {
    AddComposite(c, out);
    return;  // its points are already in world space
  }
  // A 2D collider of another type adds no points, and the transform below then runs over an empty
  // range.
  if (auto* box = dynamic_cast<const eng::BoxCollider2D*>(&c)) debugdraw::AddBox2D(box->offset(), box->size(), out);
  else if (auto* circle = dynamic_cast<const eng::CircleCollider2D*>(&c))
    debugdraw::AddCircle(circle->offset(), circle->radius(), circleSegments, out);
  else if (auto* polygon = dynamic_cast<const eng::PolygonCollider2D*>(&c))
    for (int i = 0; i < polygon->pathCount(); ++i) debugdraw::AddPolygonPath(polygon->GetPath(i), out);
  ToWorld(*c.transform(), out, from);
}

// Composite paths are scaled path points: undo the object's overall scale,
// then through the transform. The first extraction is logged point by point.
void ColliderVisualizer::AddComposite(const eng::Collider2D& c, Points& out) {
  const auto& composite = static_cast<const eng::CompositeCollider2D&>(c);
  const eng::Transform& t = *c.transform();
  Vector3 scale = t.lossyScale();
  // The flag belongs to the visualizer, so of several composites under one object only the first
  // is logged.
  bool log = !logComplete;
  if (log) eng::Debug::Log("ColliderOf " + c.gameObject()->name());
  for (int j = 0; j < composite.pathCount(); ++j) {
    auto path = composite.GetPath(j);
    auto add = [&](size_t i) {
      // With a scale of 2 and the object unrotated at x = 10, a path x of 4 becomes local 2, and
      // TransformPoint gives 2 * 2 + 10 = 14. Without the division the scale would count twice and
      // give 18.
      Vector3 p = t.TransformPoint({path[i].x / scale.x, path[i].y / scale.y, 0});
      out.push_back(p);
      if (log) eng::Debug::Log(eng::Concat("Path", j, " Point", i, ":", PointText(p)));
    };
    for (size_t i = 0; i < path.size(); ++i) add(i);
    // A path of 4 points thus adds 5, and the repeated point is logged as Point0 again.
    if (!path.empty() && mergeTilemapPaths) add(0);
  }
  logComplete = true;
}

void ColliderVisualizer::AddCollider3D(const eng::Collider& c, Points& out) const {
  size_t from = out.size();
  if (auto* box = dynamic_cast<const eng::BoxCollider*>(&c)) debugdraw::AddBox3D(box->center, box->size, out);
  else if (auto* sphere = dynamic_cast<const eng::SphereCollider*>(&c))
    debugdraw::AddSphere(sphere->center, sphere->radius, circleSegments, out);
  else if (auto* capsule = dynamic_cast<const eng::CapsuleCollider*>(&c))
    debugdraw::AddCapsule(capsule->center, capsule->radius, capsule->height, capsule->direction, circleSegments, out);
  else if (auto* mesh = dynamic_cast<const eng::MeshCollider*>(&c)) {
    // A mesh collider without a mesh adds nothing.
    if (mesh->sharedMesh) debugdraw::AddMeshEdges(*mesh->sharedMesh, out);
  } else if (auto* terrain = dynamic_cast<const eng::TerrainCollider*>(&c)) {
    if (terrain->terrainData) debugdraw::AddTerrainSteps(*terrain->terrainData, out);
  } else {
    eng::Bounds b = c.bounds();
    debugdraw::AddBox3D(b.center, b.size(), out);
  }
  ToWorld(*c.transform(), out, from);
}

ENG_REGISTER(Game, "", ColliderVisualizer, eng::Behaviour) {
  t.Field("lineWidth", &ColliderVisualizer::lineWidth)
      .Field("circleSegments", &ColliderVisualizer::circleSegments)
      .Field("mergeTilemapPaths", &ColliderVisualizer::mergeTilemapPaths);
}
