/*
 * Plays short keyframed clips that drive an object's opacity and scale. Clips are immutable and
 * shared, found by name in one table or in a component's own map. Animator and Animation each own
 * a ClipPlayer: starting a clip records the object's scale and shows the first key, then each
 * Update advances the time and applies the values. Animator adds a queue, so triggers set during a
 * clip that may not be cut run one after another.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/transform.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/spriterenderer.h"
#include "engine/time/time.h"
#include "engine/ui/canvasgroup.h"
#include "engine/ui/graphic.h"

namespace eng {

// ---- clips ------------------------------------------------------------------------

float AnimationClip::Evaluate(const std::vector<Key>& keys, float t) {
  // No keys gives 1, the neutral factor.
  if (keys.empty()) return 1;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    // Keys must be sorted by time. Box at 0.05 lies halfway between {0, 1} and {0.1, 1.25}, giving
    // 1.125. Two keys at the same time make a jump, with the earlier value used at that exact
    // moment.
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
      return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
    }
  }
  return keys.back().value;
}

namespace {

using ClipMap = std::map<std::string, std::shared_ptr<const AnimationClip>>;

ClipMap& Clips() {
  static ClipMap clips = [] {
    ClipMap m;
    auto add = [&](AnimationClip c) {
      // Copied first, because the clip and its name are moved from before the map key is
      // evaluated.
      std::string name = c.name;
      m[name] = std::make_shared<const AnimationClip>(std::move(c));
    };
    // The two flags after the key lists are drivesPointerBlocking and interruptible: fades make
    // later triggers wait, while the scale clips can be cut.
    add({"End", 0.5f, false, {{0, 0}, {0.5f, 1}}, {}, true, false});
    add({"Start", 0.5f, false, {{0, 1}, {0.5f, 0}}, {}, true, false});
    add({"FadeIn", 0.3f, false, {{0, 0}, {0.3f, 1}}, {}, true, false});
    add({"FadeOut", 0.3f, false, {{0, 1}, {0.3f, 0}}, {}, true, false});
    add({"Box", 0.35f, false, {}, {{0, 1}, {0.1f, 1.25f}, {0.22f, 0.92f}, {0.35f, 1}}, false, true});
    add({"Pulse", 1.2f, true, {}, {{0, 1}, {0.6f, 1.08f}, {1.2f, 1}}, false, true});
    add({"Squash", 0.32f, false, {}, {}, false, true,
         {{0, 1}, {0.08f, 1.25f}, {0.2f, 0.92f}, {0.32f, 1}},
         {{0, 1}, {0.08f, 0.7f}, {0.2f, 1.1f}, {0.32f, 1}}});
    return m;
  }();
  return clips;
}

std::shared_ptr<const AnimationClip> FindShared(const std::string& name) {
  auto it = Clips().find(name);
  return it == Clips().end() ? nullptr : it->second;
}

// Just one target is changed, the first found in this order: AlphaTarget, CanvasGroup, Graphic,
// SpriteRenderer. A sprite has no pointer blocking to switch.
void SetAlpha(GameObject* go, float a, bool pointer) {
  a = std::clamp(a, 0.0f, 1.0f);
  for (auto& c : go->components())
    if (auto* t = dynamic_cast<AlphaTarget*>(c.get())) {
      t->SetAlpha(a);
      if (pointer) t->SetBlocksPointer(a > 0);
      return;
    }
  if (auto* g = go->GetComponent<CanvasGroup>()) {
    g->alpha = a;
    if (pointer) g->blocksRaycasts = a > 0;
    return;
  }
  if (auto* g = go->GetComponent<Graphic>()) {
    g->color.a = a;
    if (pointer) g->raycastTarget = a > 0;
    return;
  }
  if (auto* s = go->GetComponent<SpriteRenderer>()) s->color.a = a;
}

}  // namespace

void AnimationClips::Register(AnimationClip clip) {
  std::string name = clip.name;
  // Replacing a name does not disturb players or states that hold the old clip, as they share its
  // ownership.
  Clips()[name] = std::make_shared<const AnimationClip>(std::move(clip));
}

// The raw pointer does not keep the clip alive; registering the same name again may free it.
const AnimationClip* AnimationClips::Find(const std::string& name) { return FindShared(name).get(); }

// ---- player ------------------------------------------------------------------------

namespace detail {

void ClipPlayer::Start(GameObject* go, std::shared_ptr<const AnimationClip> c) {
  // Read before clip is replaced. If an object of scale 2 is cut at factor 1.25, it stands at 2.5;
  // taking that as the new base would make it grow with each punch.
  bool scaling = playing && clip && clip->scales();
  clip = std::move(c);
  time = 0;
  playing = clip != nullptr;
  // A punch that cuts another keeps the scale the first one started from.
  if (!scaling && go && go->transform()) {
    baseScale = go->transform()->localScale();
    haveBaseScale = true;
  }
  // Shows the first key at once instead of waiting for the next Update.
  Apply(go);
}

void ClipPlayer::Apply(GameObject* go) const {
  if (!clip || !go) return;
  float t = std::min(time, clip->length);
  if (!clip->alpha.empty()) SetAlpha(go, AnimationClip::Evaluate(clip->alpha, t), clip->drivesPointerBlocking);
  if (clip->scales() && haveBaseScale && go->transform()) {
    auto factor = [t](const std::vector<AnimationClip::Key>& keys) {
      return keys.empty() ? 1.0f : AnimationClip::Evaluate(keys, t);
    };
    float k = factor(clip->scale);
    // Computed from the stored base and not the current scale, so factors do not pile up frame by
    // frame. Squash at 0.08 on base (2, 2, 1) gives (2.5, 1.4, 1).
    go->transform()->SetLocalScale({baseScale.x * k * factor(clip->scaleX), baseScale.y * k * factor(clip->scaleY), baseScale.z});
  }
}

bool ClipPlayer::Step(GameObject* go, float dt) {
  if (!playing || !clip) return false;
  time += dt;
  // Pulse at 1.22 wraps to 0.02. A loop of zero length skips this, since fmod by zero is not a
  // number, and ends below like a plain clip.
  if (clip->loop && clip->length > 0) {
    time = std::fmod(time, clip->length);
    Apply(go);
    return false;
  }
  if (time >= clip->length) {
    Finish(go);
    return true;
  }
  Apply(go);
  return false;
}

void ClipPlayer::Finish(GameObject* go) {
  if (clip) {
    // Lands exactly on the last key even if the step overshot or the clip was stopped halfway, so
    // a punch ending at 1 restores the scale.
    time = clip->length;
    Apply(go);
  }
  playing = false;
  haveBaseScale = false;
}

}  // namespace detail

// ---- Animator -------------------------------------------------------------------------

void Animator::AddState(const std::string& state, const std::string& clipName) {
  // The state keeps the clip found now; registering that name again later does not change it. A
  // state that was not added is looked up each time it begins.
  if (auto c = FindShared(clipName)) states_[state] = c;
  else Debug::LogWarning("Animator: no clip named " + clipName, this);
}

void Animator::AddState(const std::string& state, AnimationClip clip) {
  states_[state] = std::make_shared<const AnimationClip>(std::move(clip));
}

std::shared_ptr<const AnimationClip> Animator::ClipFor(const std::string& state) const {
  auto it = states_.find(state);
  if (it != states_.end()) return it->second;
  return FindShared(state);
}

void Animator::Begin(const std::string& state) {
  current_ = state;
  player_.Start(gameObject(), ClipFor(state));
}

void Animator::SetTrigger(const std::string& name) {
  if (!ClipFor(name)) return;  // a trigger no state listens to does nothing
  // An interruptible clip is cut at once, and triggers already queued keep waiting.
  if (!player_.playing || (player_.clip && player_.clip->interruptible)) {
    Begin(name);
    return;
  }
  if (std::find(pending_.begin(), pending_.end(), name) == pending_.end()) pending_.push_back(name);
}

// Drops a waiting trigger; a clip it already started plays on.
void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

void Animator::Play(const std::string& state) {
  if (!ClipFor(state)) {
    Debug::LogWarning("Animator.Play: no state named " + state, this);
    return;
  }
  // Queued triggers survive and run after this state ends.
  Begin(state);
}

void Animator::Update() {
  // With speed 0 the clip freezes but still counts as playing, so queued triggers wait.
  float dt = (useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
  if (player_.playing) player_.Step(gameObject(), dt);
  // Checked after the step, so a queued clip begins in the same Update in which the last one
  // ended. It starts from 0; time past the end is not carried over.
  if (!player_.playing && !pending_.empty()) {
    std::string next = pending_.front();
    pending_.erase(pending_.begin());
    Begin(next);
  }
}

// ---- Animation -------------------------------------------------------------------------

void Animation::AddClip(AnimationClip c) {
  std::string name = c.name;
  own_[name] = std::make_shared<const AnimationClip>(std::move(c));
}

bool Animation::Play(const std::string& name) {
  std::shared_ptr<const AnimationClip> c;
  // The component's own clips hide shared ones of the same name. Playing the current clip again
  // restarts it.
  if (auto it = own_.find(name); it != own_.end()) c = it->second;
  else c = FindShared(name);
  if (!c) {
    Debug::LogWarning("The animation state " + name + " could not be played because it couldn't be found!", this);
    return false;
  }
  current_ = name;
  player_.Start(gameObject(), c);
  return true;
}

void Animation::Stop() {
  // Jumps to the clip's last key instead of freezing at the present one.
  if (player_.playing) player_.Finish(gameObject());
}

void Animation::Start() {
  // An empty name is skipped quietly, without the warning Play would log.
  if (playAutomatically && !clip.empty()) Play(clip);
}

void Animation::Update() {
  float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  player_.Step(gameObject(), dt);
}

ENG_REGISTER(Engine, "eng", Animator, eng::Behaviour) {
  // SetTrigger takes a string, so calls by name must pass the trigger as text.
  t.Method("SetTrigger", &Animator::SetTrigger).Field("speed", &Animator::speed);
}

ENG_REGISTER(Engine, "eng", Animation, eng::Behaviour) {
  t.Field("clip", &Animation::clip).Field("playAutomatically", &Animation::playAutomatically);
}

}  // namespace eng
