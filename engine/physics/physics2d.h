#pragma once
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/physics/layers.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Ref<Collider2D> collider;  // empty when nothing was hit
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;  // distance / the ray's length (0 when the length is infinite)

  explicit operator bool() const;
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
};

// World settings and queries of the 2D simulation. Settings live in the
// physics world, so Runtime::Reset (tests) brings back the defaults.
class Physics2D {
 public:
  static constexpr int AllLayers = ~0;
  static constexpr int DefaultRaycastLayers = ~(1 << Layers::IgnoreRaycast);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector2 gravity();  // (0, -9.81) to start with
  static void SetGravity(Vector2 g);
  static int velocityIterations();
  static void SetVelocityIterations(int n);
  static int positionIterations();
  static void SetPositionIterations(int n);
  // Whether queries see trigger colliders (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  // Whether a ray that starts inside a collider hits it at its origin
  // (default true). A ray with zero direction always asks exactly that.
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool on);
  // Switching this off lets every body tunnel through thin geometry; it is
  // there to show what continuous collision buys.
  static bool continuousPhysics();
  static void SetContinuousPhysics(bool on);

  // The collision matrix. Every pair of layers meets unless the game's
  // starting matrix or IgnoreLayerCollision keeps them apart.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Bit i set when `layer` meets layer i.
  static int GetLayerCollisionMask(int layer);
  // Back to the starting matrix.
  static void ResetLayerCollisionMatrix();
  // The starting matrix: the pairs that do not meet, in every world from now
  // on (and in the current one, reset to it). The game sets it at start.
  static void SetDefaultLayerCollisions(std::vector<std::pair<int, int>> ignored);
  // Keeps two particular colliders apart (e.g. a bullet and its shooter).
  static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

  // The first collider along the ray. A zero direction answers which
  // collider contains the origin. Colliders on layers outside the mask are
  // not seen.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  // A 3D ray (e.g. from the camera through the pointer) against the 2D
  // colliders, which lie in the plane z = 0.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = Infinity,
                                         int layerMask = DefaultRaycastLayers);
  // Colliders that contain the point / touch the circle. The "All" forms
  // list each collider once, in the order the colliders were made, so the
  // same scene always answers in the same order; the single forms answer
  // with the first of that list.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = DefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   int layerMask = DefaultRaycastLayers);
  // Axis-aligned box between two corners.
  static std::vector<Collider2D*> OverlapAreaAll(Vector2 pointA, Vector2 pointB,
                                                 int layerMask = DefaultRaycastLayers);

  // Inside OnTriggerEnter2D / OnTriggerExit2D: where the receiving
  // collider's body and the other collider's body were (their pivots) when
  // the overlap began. A fast body has usually moved on through the other by
  // the end of the step; this is the moment it arrived. False outside those
  // calls.
  static bool OverlapStart(Vector2& self, Vector2& other);

  // Pushes transforms moved by hand to their bodies now (queries and steps
  // do this by themselves).
  static void SyncTransforms();
  // One fixed step by hand, with its contact callbacks (tools, benchmarks).
  // The frame loop steps the world by itself in its fixed steps.
  static void Simulate(float seconds);

  // A fault of the simulation: a body that moved to a non-finite position or
  // velocity (it is stopped where it last was) or one step that took longer
  // than stepBudgetSeconds of real time. No further step runs in that frame;
  // the handler hears of it before the next Update (the game restarts or
  // stops the level). Without a handler the fault is logged as an error.
  enum class Fault { NonFinite, SlowStep };
  using FaultHandler = std::function<void(Fault kind, const std::string& why)>;
  static void SetFaultHandler(FaultHandler handler);
  static double stepBudgetSeconds();
  static void SetStepBudgetSeconds(double seconds);
};

}  // namespace eng
