#pragma once
// Private to engine/physics: the Box2D world behind the physics components.
// Nothing outside this folder includes it.
#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/hingejoint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"

namespace eng::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// The shapes of one collider in its own local space, before the transform
// and the body frame are applied.
struct ShapeSink {
  struct Circle {
    Vector2 center;
    float radius;
  };
  struct Polygon {
    std::vector<Vector2> points;  // any simple polygon; split into convex parts later
    float radius = 0;             // rounded corners
  };
  struct Box {
    Vector2 center, size;
    float radius;
  };
  std::vector<Circle> circles;
  std::vector<Box> boxes;
  std::vector<Polygon> polygons;
  std::vector<std::vector<Vector2>> loops;  // closed chains of two-sided edges

  void AddCircle(Vector2 c, float r) { circles.push_back({c, r}); }
  void AddPolygon(std::vector<Vector2> pts, float radius = 0) { polygons.push_back({std::move(pts), radius}); }
  void AddBox(Vector2 center, Vector2 size, float radius = 0) { boxes.push_back({center, size, radius}); }
  void AddLoop(std::vector<Vector2> pts) { loops.push_back(std::move(pts)); }
};

// Splits a simple polygon (either winding) into convex pieces Box2D accepts
// (at most b2_maxPolygonVertices points each, counter-clockwise). Points
// closer than `weld` are merged; degenerate input gives nothing.
std::vector<std::vector<Vector2>> ConvexPieces(const std::vector<Vector2>& path, float weld);

struct ColliderRecord;

// One Box2D body: a Rigidbody2D's, or the fixed body of a collider that has
// no Rigidbody2D above it.
struct BodyRecord {
  Rigidbody2D* owner = nullptr;         // null for a static collider's body
  ColliderRecord* staticFor = nullptr;  // the collider a static body carries
  Transform* transform = nullptr;       // the transform it follows
  b2Body* body = nullptr;
  bool dead = false;
  int depth = 0;  // in the transform hierarchy: parents write back first
  // The transform as last written or pushed, to see moves by hand: its
  // local pose and its parent's world pose (cheaper to compare than to
  // work out its own world pose every step).
  Vector3 seenLocalPosition;
  Quaternion seenLocalRotation;
  Transform* seenParent = nullptr;
  Vector3 seenParentPosition;
  Quaternion seenParentRotation;
  float z = 0;  // the transform's world z, kept when the body writes x and y
  b2Vec2 writtenPosition{0, 0};
  float writtenAngle = 0;
  bool massDirty = false;  // waits in PhysicsWorld::massDirty_
  // MovePosition / MoveRotation for the next step.
  bool hasMoveTarget = false, hasMoveRotation = false;
  Vector2 moveTarget;
  float moveRotation = 0;  // degrees
  b2Vec2 savedVelocity{0, 0};
  float savedAngularVelocity = 0;
  // Continuous bodies: the pose at the start of the step and the poses at
  // each time of impact inside it, for the trigger sweep.
  b2Transform stepStart;
  std::vector<b2Transform> waypoints;
  std::vector<ColliderRecord*> colliders;
};

struct ColliderRecord {
  Collider2D* owner = nullptr;
  GameObject* object = nullptr;  // the owner's object, read every step for its layer
  Ref<Collider2D> ref;
  Ref<Rigidbody2D> rigidbody;  // the body it is attached to, if any
  BodyRecord* body = nullptr;  // where its fixtures are
  BodyRecord* ownStatic = nullptr;
  std::vector<b2Fixture*> fixtures;
  int layer = 0;
  int order = 0;  // the collider's instance id: creation order
  bool dirty = true;
  bool dead = false;
  bool isTrigger = false;
  bool enabled() const { return !dead && owner && ref; }
};

struct JointRecord {
  HingeJoint2D* owner = nullptr;
  b2RevoluteJoint* joint = nullptr;
  bool dirty = true;
  bool dead = false;
  // The bodies the joint was made between, to notice a new connected body.
  b2Body* bodyA = nullptr;
  b2Body* bodyB = nullptr;
};

struct ContactEvent {
  enum class Kind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Kind kind;
  Ref<Collider2D> a, b;
  Ref<Rigidbody2D> bodyA, bodyB;
  Vector2 velocityA, velocityB;
  // Overlaps: where the two bodies were when the overlap began. A fast body
  // has moved on by the time the step ends.
  Vector2 startA, startB;
  // Normals point from b towards a (a's point of view).
  std::vector<ContactPoint2D> points;
  bool withdrawn = false;  // an exit the same step's enter took back
};

class PhysicsWorld final : public Subsystem,
                           public b2ContactListener,
                           public b2ContactFilter,
                           public b2DestructionListener {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of the running engine, made on first use.
  static PhysicsWorld& Get();
  // Null when no physics component or query has run since the last reset.
  static PhysicsWorld* Current() { return current_; }

  // Subsystem
  void FixedStep(float dt) override { Step(dt); }
  void BeforeUpdate() override;  // reports a fault of this frame's steps

  static inline Physics2D::FaultHandler faultHandler;
  static inline double stepBudgetSeconds = 1.0;

  void Step(float dt);
  // Builds what components asked for (fixtures, joints, filters).
  void Flush();
  // Moves bodies whose transforms were moved by hand.
  void PushTransforms();
  // Flush and push, ready for a query. False while the world is stepping.
  bool PrepareQuery();

  // Component hooks.
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void MarkDirty(ColliderRecord* r);
  void MarkSubtreeDirty(Transform* t);
  void AddJoint(HingeJoint2D* j);
  void RemoveJoint(HingeJoint2D* j);
  void MarkJointDirty(JointRecord* r);
  void ApplyMass(BodyRecord& r, bool applyPending = true);
  void MarkMassDirty(BodyRecord* r);
  // Something changed which bodies move, sweep or write back.
  void BodiesChanged() { writeOrderDirty_ = true; }
  // A body was given a MovePosition / MoveRotation target.
  void NoteMover() { movers_ = true; }
  static void SetDirectMass(b2Body& b, float mass);

  b2World& world() { return world_; }
  bool stepping() const { return stepping_; }

  // Settings (Physics2D).
  Vector2 gravity() const { return FromB2(world_.GetGravity()); }
  void SetGravity(Vector2 g) { world_.SetGravity(ToB2(g)); }
  // Enough solver passes that a chain of jointed bodies hit hard in one step
  // (a shot ragdoll) stays together.
  int velocityIterations = 12;
  int positionIterations = 10;
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  void SetLayersIgnored(int a, int b, bool ignore);
  bool LayersMeet(int a, int b) const { return (matrix_[static_cast<size_t>(a)] >> b) & 1u; }
  uint32_t LayerMask(int layer) const { return matrix_[static_cast<size_t>(layer)]; }
  void ResetMatrix();
  // The pairs of layers a new world keeps apart (Physics2D::SetDefaultLayerCollisions).
  static void SetDefaultIgnoredLayers(std::vector<std::pair<int, int>> pairs);
  void IgnorePair(const Collider2D* a, const Collider2D* b, bool ignore);
  bool PairIgnored(const Collider2D* a, const Collider2D* b) const;
  // A destroyed collider's pairs go with it.
  void ForgetIgnores(const Collider2D* c);

  // Queries.
  bool Accepts(const b2Fixture* f, int layerMask) const;
  static ColliderRecord* RecordOf(const b2Fixture* f) {
    return reinterpret_cast<ColliderRecord*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }
  std::vector<Collider2D*> Overlap(const b2Shape& shape, const b2Transform& xf, int layerMask);
  std::vector<Collider2D*> OverlapPoint(Vector2 p, int layerMask);
  std::vector<RaycastHit2D> Raycast(Vector2 origin, Vector2 dir, float distance, int layerMask, bool all);

  // Counters for tests and benchmarks.
  int stepCount() const { return stepCount_; }

  // Inside OnTriggerEnter2D/Exit2D: where the receiving collider's body and
  // the other one were when the overlap began. False outside those calls.
  bool OverlapStart(Vector2& self, Vector2& other) const;

 private:
  // b2ContactListener
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;
  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture* fixture) override;

  BodyRecord* NewBody(b2BodyType type, Transform* t);
  void BuildCollider(ColliderRecord& r);
  void DestroyFixtures(ColliderRecord& r);
  void BuildJoint(JointRecord& r);
  void DestroyJoint(JointRecord& r);
  void Retire(BodyRecord* r);
  void Purge();
  void MaybePurge();
  void DropHusks();
  // The live records oldest first (made again after one is added or dropped).
  const std::vector<ColliderRecord*>& ByOrder();
  // Overlap for a wide query box: every record looked at, oldest first.
  std::vector<Collider2D*> OverlapByWalk(const b2Shape& shape, const b2Transform& xf, const b2AABB& box,
                                         int layerMask);
  // Whether a query's layers hold so few colliders that looking at each of
  // them costs less than walking Box2D's tree, which holds every collider.
  bool FewOnLayers(int layerMask);
  std::vector<ColliderRecord*> PointByWalk(b2Vec2 p, int layerMask);
  struct RayHit;
  void RayByWalk(const b2RayCastInput& input, int layerMask, std::vector<RayHit>& found);
  void PullTransforms();
  // The world pose of a parent transform, computed once for a run of
  // siblings (ragdoll parts share their root).
  struct ParentPose {
    Transform* t = nullptr;
    Vector3 position;
    Quaternion rotation;
  };
  const ParentPose& PoseOf(Transform* parent);
  bool Unchanged(const BodyRecord& r);
  void Remember(BodyRecord& r);
  void SweepContinuous();
  // Where along a continuous body's path (path_) it first meets something:
  // the point, and the segment index plus the fraction of that segment.
  struct PathPoint {
    b2Vec2 at;
    float along;
  };
  // Where a continuous body's path (path_) first meets fixture g.
  PathPoint EntryPosition(const b2Shape* shape, int32 child, const b2Fixture* g) const;
  void Dispatch();
  void Deliver(const ContactEvent& e, bool sideA);
  void RecordEvent(ContactEvent::Kind kind, b2Contact* c);
  struct ColliderPair;
  // Counts a fixture contact of a pair of colliders beginning (+1) or ending
  // (-1); true when the pair starts or stops touching.
  bool CountTouch(const ColliderPair& pair, int delta);
  // A pair that stopped touching earlier in this step touches again: its
  // exit is withdrawn, and true.
  bool Resumed(const ColliderPair& pair);
  Rigidbody2D* ResolveBody(const Collider2D* c) const;

  static inline PhysicsWorld* current_ = nullptr;
  b2World world_;
  b2Body* ground_ = nullptr;  // anchor of joints without a connected body
  std::vector<std::unique_ptr<BodyRecord>> bodies_;
  std::vector<std::unique_ptr<ColliderRecord>> colliders_;
  std::vector<std::unique_ptr<JointRecord>> joints_;
  std::vector<ColliderRecord*> dirtyColliders_;
  std::vector<JointRecord*> dirtyJoints_;
  std::vector<BodyRecord*> writeOrder_;  // bodies that move, parents first
  bool writeOrderDirty_ = true;
  bool purgeNeeded_ = false;
  // What died since the last purge, in the order it died, and whether
  // purged records still wait in the lists.
  std::vector<JointRecord*> dyingJoints_;
  std::vector<ColliderRecord*> dyingColliders_;
  std::vector<BodyRecord*> dyingBodies_;
  bool husks_ = false;
  bool refilterAll_ = false;
  uint64_t seenLayerWrites_ = UINT64_MAX;  // GameObject::layerWrites() at the last look at layers
  std::vector<ContactEvent> events_;
  // A pair of colliders, the lower address first.
  struct ColliderPair {
    const ColliderRecord *a, *b;
    ColliderPair(const ColliderRecord* x, const ColliderRecord* y)
        : a(std::less<>()(x, y) ? x : y), b(std::less<>()(x, y) ? y : x) {}
    bool operator==(const ColliderPair&) const = default;
  };
  struct ColliderPairHash {
    size_t operator()(const ColliderPair& p) const {
      return std::hash<const void*>()(p.a) * 31 + std::hash<const void*>()(p.b);
    }
  };
  // Fixture contacts touching now, per pair of colliders: a collider made of
  // several fixtures (a capsule's three, a wall's convex pieces or edges)
  // meets another once, from its first fixture's touch to its last one's
  // end. Only looked up, never walked for events, so its order does not matter.
  std::unordered_map<ColliderPair, int, ColliderPairHash> touching_;
  bool PairTouching(const ColliderPair& p) const { return touching_.contains(p); }
  std::vector<ColliderPair> seenPairs_;  // pairs that began or ended touching this step
  // This step's exits, by the index of their event: a touch handed from one
  // fixture to another inside a step may be heard ending before it begins.
  std::vector<std::pair<ColliderPair, size_t>> stepExits_;
  std::vector<BodyRecord*> continuous_;  // dynamic bodies with continuous collision
  std::vector<BodyRecord*> massDirty_;
  bool movers_ = false;
  ParentPose parentPose_;
  // Transform::poseVersion() when every body last matched its transform
  // (bodies made since remember their transform as it is).
  uint64_t pushedPoses_ = 0;
  uint32_t sensorLayers_ = 0;  // layers that have (or had) a trigger collider
  // Scratch lists reused from step to step.
  std::vector<ColliderPair> reported_;
  // Overlaps a sweep saw begin inside a step and still going at its end:
  // the next step's contact reports them, from where they began.
  struct Entry {
    const ColliderRecord *mover, *other;
    b2Vec2 at;
  };
  std::vector<Entry> entries_, lastEntries_;
  // What one continuous body's sweep found, one per pair of colliders: the
  // earliest meeting of any of their fixtures.
  struct Crossing {
    ColliderRecord *mover, *other;
    b2Body* otherBody;
    PathPoint entry;
    bool inside;  // still overlapping at the end of the step
  };
  std::vector<Crossing> crossings_;
  void AddCrossing(const Crossing& c);
  void ReportCrossings(b2Body* body);
  struct {
    bool valid = false;
    Vector2 self, other;
  } overlap_;
  std::vector<b2Transform> path_;
  std::vector<b2Fixture*> near_;
  // What Box2D reports to a query or a ray, kept between calls: the game
  // asks every frame, and the lists then cost no allocation inside Box2D.
  struct RayHit {
    b2Fixture* f;
    b2Vec2 point, normal;
    float fraction;
  };
  std::vector<b2Fixture*> queryFound_;
  std::vector<RayHit> rayFound_;
  // The colliders' records oldest first, made again after one is added or
  // dropped, for the wide queries that walk them all.
  std::vector<ColliderRecord*> byOrder_;
  bool byOrderStale_ = true;
  std::array<int, 32> onLayer_{};  // live colliders per layer, counted with byOrder_
  std::vector<Ref<Component>> receivers_;
  static std::vector<std::pair<int, int>>& DefaultIgnoredLayers();
  std::array<uint32_t, 32> matrix_{};
  // Pairs of colliders kept apart, by instance id, both ways round. Only
  // looked up, never walked, so the map's order does not matter.
  std::unordered_map<int, std::vector<int>> ignored_;
  bool stepping_ = false;
  bool dispatching_ = false;
  bool flushing_ = false;
  bool insideStep_ = false;  // Step() from start to end, dispatch included
  std::string fault_;        // this frame's fault, reported before Update
  Physics2D::Fault faultKind_ = Physics2D::Fault::NonFinite;
  void CheckStep(double seconds);
  int stepCount_ = 0;
};

}  // namespace eng::detail
