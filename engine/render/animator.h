#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace eng {

// Something whose opacity a clip can drive. UI groups and images implement
// it; a SpriteRenderer on the same object is used when nothing does.
class AlphaTarget {
 public:
  virtual ~AlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
  // Fades tell a full-screen cover whether it should catch the pointer
  // (only while it can be seen). Targets that do not care ignore it.
  virtual void SetBlocksPointer(bool /*blocks*/) {}
};

// A small built-in animation: opacity and/or scale factors over time, as
// straight segments between keys.
struct AnimationClip {
  struct Key {
    float time;
    float value;
  };
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<Key> alpha;  // empty: opacity untouched
  std::vector<Key> scale;  // factor on the scale the object had when the clip started
  // Opacity clips also switch the target's pointer blocking: on while alpha > 0.
  bool drivesPointerBlocking = true;
  // Another trigger may cut this clip short; otherwise triggers wait for it.
  bool interruptible = false;
  // Per-axis factors on top of `scale` (a squash: wider and flatter); empty
  // leaves that axis to `scale` alone.
  std::vector<Key> scaleX = {};
  std::vector<Key> scaleY = {};

  bool scales() const { return !scale.empty() || !scaleX.empty() || !scaleY.empty(); }

  static float Evaluate(const std::vector<Key>& keys, float t);
};

// Clips by name. Built in: "End" (fade to opaque, 0.5 s), "Start" (fade to
// clear, 0.5 s), "FadeIn"/"FadeOut" (same shapes, 0.3 s), "Box" (scale punch,
// 0.35 s), "Pulse" (looping gentle scale), "Squash" (wider and flatter, then
// springing back taller, 0.32 s).
class AnimationClips {
 public:
  static void Register(AnimationClip clip);
  static const AnimationClip* Find(const std::string& name);
};

namespace detail {
// Plays one clip at a time on an object's alpha target and transform.
struct ClipPlayer {
  std::shared_ptr<const AnimationClip> clip;
  float time = 0;
  bool playing = false;
  bool haveBaseScale = false;
  Vector3 baseScale;
  void Start(GameObject* go, std::shared_ptr<const AnimationClip> c);
  // Returns true when the clip reached its end this step.
  bool Step(GameObject* go, float dt);
  void Apply(GameObject* go) const;
  void Finish(GameObject* go);
};
}  // namespace detail

// Named states driven by triggers. With no states added, a trigger plays the
// built-in clip of the same name, so SetTrigger("End") works on any fade
// cover. A trigger set while a clip plays waits for it (unless the clip is
// interruptible); setting the same pending trigger twice counts once.
class Animator : public Behaviour {
  ENG_COMPONENT(Animator)

 public:
  // Maps a state (and the trigger of the same name) to a clip by name.
  void AddState(const std::string& state, const std::string& clipName);
  void AddState(const std::string& state, AnimationClip clip);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  // Starts a state at once, cutting the current clip.
  void Play(const std::string& state);

  bool IsPlaying() const { return player_.playing; }
  const std::string& currentState() const { return current_; }
  bool IsInState(const std::string& state) const { return current_ == state; }
  const std::vector<std::string>& pendingTriggers() const { return pending_; }

  float speed = 1;
  bool useUnscaledTime = false;

  void Update() override;

 private:
  std::shared_ptr<const AnimationClip> ClipFor(const std::string& state) const;
  void Begin(const std::string& state);
  std::map<std::string, std::shared_ptr<const AnimationClip>> states_;
  std::vector<std::string> pending_;
  std::string current_;
  detail::ClipPlayer player_;
};

// Plays clips by name on its object (the built-in ones, or those added).
class Animation : public Behaviour {
  ENG_COMPONENT(Animation)

 public:
  std::string clip;  // default clip for Play()
  bool playAutomatically = false;
  bool useUnscaledTime = false;

  void AddClip(AnimationClip c);
  // False (and a warning) when no clip has that name.
  bool Play(const std::string& name);
  bool Play() { return Play(clip); }
  void Stop();
  bool isPlaying() const { return player_.playing; }
  bool IsPlaying(const std::string& name) const { return player_.playing && current_ == name; }

  void Start() override;
  void Update() override;

 private:
  std::map<std::string, std::shared_ptr<const AnimationClip>> own_;
  std::string current_;
  detail::ClipPlayer player_;
};

}  // namespace eng
