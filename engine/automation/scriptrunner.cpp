/*
 * Drives the game from a JSON script: it starts a scene, then carries out steps that run frames,
 * post input, call methods, change settings and check values. RunFile reads the text and passes it
 * to Run, which calls Start and then RunStep for one step after another until one returns
 * something other than kRan. Results go to out_ as one JSON object per line, messages about
 * failures to standard error. A log sink feeds the awaited texts and the pending lines; Run sets
 * both up before Start, so lines logged during the start count too.
 */
#include "engine/automation/scriptrunner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/gameobject.h"
#include "engine/core/jsontext.h"
#include "engine/core/recttransform.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/prefs/playerprefs.h"
#include "engine/reflection/typeregistry.h"
#include "engine/render/camera.h"
#include "engine/render/rendersystem.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace eng::automation {

using Json = nlohmann::json;

namespace {

// Built on first use, so a step can be registered from a static initializer in another file,
// whatever order those run in. All runners share the map.
std::map<std::string, ScriptRunner::StepHandler>& Steps() {
  static std::map<std::string, ScriptRunner::StepHandler> steps;
  return steps;
}

// Empty until SetStartHandler is called, which Start tests before calling it.
ScriptRunner::StartHandler& StartHook() {
  static ScriptRunner::StartHandler hook;
  return hook;
}

Json ToJson(const Value& v) {
  return std::visit(
      [](const auto& x) -> Json {
        using X = std::decay_t<decltype(x)>;
        // An empty value becomes null and vectors become arrays. All other alternatives of Value
        // go to the JSON library as they are, so a new one must be convertible or get a branch
        // here.
        if constexpr (std::is_same_v<X, std::monostate>) return nullptr;
        else if constexpr (std::is_same_v<X, Vector2>) return Json::array({x.x, x.y});
        else if constexpr (std::is_same_v<X, Vector3>) return Json::array({x.x, x.y, x.z});
        else return x;
      },
      v);
}

// Collects the instance fields of the object's registered type and then of its bases, as one flat
// JSON object.
Json AllFields(const Object* obj) {
  Json out = Json::object();
  const TypeInfo* t = TypeRegistry::Get().TypeOf(obj);
  for (const TypeInfo* cur = t; cur; cur = cur->base)
    for (auto& f : cur->fields) {
      // Derived types come first, so when a base has a field of the same name, the derived one is
      // kept.
      if (f.isStatic || out.contains(f.name)) continue;
      // The getter expects a pointer to the class that registered the field, which may differ from
      // the Object pointer, so each level of the walk casts again.
      void* self = cur->castFromObject ? cur->castFromObject(const_cast<Object*>(obj)) : nullptr;
      if (self) out[f.name] = ToJson(f.get(self));
    }
  return out;
}

constexpr int kMaxFrames = 100'000'000;  // about 19 days at 60 frames a second

bool ReadSceneIndex(const Json& obj, int& index, std::string& error) {
  // Without any scenes this is -1, and the range from 0 to -1 accepts nothing.
  int last = SceneManager::sceneCountInBuildSettings() - 1;
  // contains() has to come first: reading a missing key of a const Json with [] is undefined
  // behaviour.
  if (!obj.contains("scene") || !WholeNumber(obj["scene"], 0, last)) {
    error = Concat("'scene' must be a build index from 0 to ", last);
    return false;
  }
  index = static_cast<int>(obj["scene"].get<int64_t>());
  return true;
}

bool ParseVec(const Json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  // Tested after the conversion, because a finite JSON number such as 1e300 becomes infinite as a
  // float. `out` may already have been overwritten when this returns false.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// The screen point at the centre of a UI object, found by name or path.
bool UiObjectCenter(const std::string& path, Vector2& out, std::string& error) {
  GameObject* go = GameObject::Find(path);
  if (!go) {
    error = "no active object '" + path + "'";
    return false;
  }
  // Both are needed: the RectTransform gives the rectangle, and the canvas above it maps the
  // centre to the screen. An object outside a canvas has no such point.
  auto* rt = dynamic_cast<RectTransform*>(go->transform());
  Canvas* canvas = go->GetComponentInParent<Canvas>();
  if (!rt || !canvas) {
    error = "'" + path + "' is not a UI object";
    return false;
  }
  out = canvas->CanvasToScreenPoint(Canvas::RectOf(rt).center());
  return true;
}

// Turns a step's target into a screen point. The first key present decides, in the order screen,
// world, ui: a malformed 'screen' is an error even when a valid 'world' stands beside it.
bool PointerPoint(const Json& step, Vector2& out, std::string& error) {
  if (step.contains("screen")) {
    if (ParseVec(step["screen"], out)) return true;
    error = "'screen' must be [x, y]";
    return false;
  }
  if (step.contains("world")) {
    Vector2 w;
    if (!ParseVec(step["world"], w)) {
      error = "'world' must be [x, y]";
      return false;
    }
    Camera* cam = Camera::main();
    if (!cam) {
      error = "no main camera to map a world point";
      return false;
    }
    // Mapped with the camera as it is now, so the same world point can give another screen point
    // after the camera moves.
    out = cam->WorldToScreenPoint(Vector3(w.x, w.y, 0));
    return true;
  }
  if (step.contains("ui") && step["ui"].is_string()) return UiObjectCenter(step["ui"].get<std::string>(), out, error);
  error = "needs 'screen', 'world' or 'ui'";
  return false;
}

// Names match exactly, including case; `out` is left alone for an unknown one.
bool KeyByName(const std::string& name, Key& out) {
  static const std::map<std::string, Key> keys = {
      {"Space", Key::Space}, {"Escape", Key::Escape}, {"Back", Key::AndroidBack}, {"Return", Key::Return},
      {"R", Key::R},         {"F3", Key::F3},         {"F11", Key::F11},         {"Tab", Key::Tab},
      {"PageUp", Key::PageUp}, {"PageDown", Key::PageDown}, {"Up", Key::Up}, {"Down", Key::Down}};
  auto it = keys.find(name);
  if (it == keys.end()) return false;
  out = it->second;
  return true;
}

std::string PathOf(const GameObject* go) {
  std::string path = go->name();
  // Walks up to the root and puts each parent in front: a Button under Panel under Canvas gives
  // Canvas/Panel/Button.
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

Json ObjectJson(const GameObject* go) {
  // Only the rotation about z is reported, and the scale is the local one, so a scaled parent does
  // not show in it.
  Transform* t = go->transform();
  Vector3 p = t->position(), s = t->localScale();
  Json o = {{"name", go->name()},
            {"path", PathOf(go)},
            {"tag", go->tag()},
            {"active", go->activeInHierarchy()},
            {"activeSelf", go->activeSelf()},
            {"position", {p.x, p.y, p.z}},
            {"rotation", t->eulerAngles().z},
            {"scale", {s.x, s.y, s.z}}};
  // What a label shows, after translation.
  if (auto* label = go->GetComponent<Text>()) o["text"] = label->text();
  return o;
}

// Every registered component of an object, with its registered fields.
Json ComponentsJson(const GameObject* go) {
  // Keyed by the registered type name; components without a registered type are left out.
  Json out = Json::object();
  for (auto& c : go->components())
    if (const TypeInfo* t = TypeRegistry::Get().TypeOf(c.get())) out[t->name] = AllFields(c.get());
  return out;
}

// The JSON form of a step's "value" for a field: numbers, booleans, text
// and [x, y] or [x, y, z].
std::optional<Value> ValueFromJson(const Json& j) {
  if (j.is_boolean()) return Value(j.get<bool>());
  // Has to come before is_number(), which is true for integers as well and would turn them into
  // doubles.
  if (j.is_number_integer()) {
    int64_t n = j.get<int64_t>();
    // The smaller type is preferred: 5 becomes an int32_t, 3000000000 an int64_t.
    if (n >= INT32_MIN && n <= INT32_MAX) return Value(static_cast<int32_t>(n));
    return Value(n);
  }
  if (j.is_number()) return Value(j.get<double>());
  if (j.is_string()) return Value(j.get<std::string>());
  if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
    for (auto& e : j)
      if (!e.is_number()) return std::nullopt;
    if (j.size() == 2) return Value(Vector2{j[0].get<float>(), j[1].get<float>()});
    return Value(Vector3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
  }
  // Null, objects and arrays of another length have no Value form, so the step reports that the
  // value does not fit.
  return std::nullopt;
}

}  // namespace

// Resolves a dotted path for dumps and expectations. "Game.Instance.score" first tries
// "Game.Instance" as an object and reads "score" from it; a path that is itself an object gives
// all its fields.
Json ReadFieldPath(const std::string& path) {
  // Longest "Type.Static" prefix that names a live object, then its field.
  auto& reg = TypeRegistry::Get();
  // Starts at the last dot and moves left, so the first hit has the longest prefix. The test for
  // dot > 0 keeps dot - 1 from wrapping around.
  for (size_t dot = path.rfind('.'); dot != std::string::npos && dot > 0; dot = path.rfind('.', dot - 1)) {
    std::string head = path.substr(0, dot), field = path.substr(dot + 1);
    if (Object* obj = reg.ResolveStaticObject(head)) {
      // Once an object is found the search ends: a field it lacks gives null, and no shorter
      // prefix is tried.
      if (auto v = reg.GetField(obj, field)) return ToJson(*v);
      return nullptr;
    }
    if (dot == 0) break;
  }
  if (Object* obj = reg.ResolveStaticObject(path)) return AllFields(obj);
  // A plain static value: "Type.member".
  auto dot = path.rfind('.');
  if (dot != std::string::npos)
    if (const TypeInfo* t = reg.Find(path.substr(0, dot)))
      if (const FieldInfo* f = t->FindField(path.substr(dot + 1)); f && f->isStatic) return ToJson(f->get(nullptr));
  // A path that leads nowhere reads as null, the same as an empty value, and is not an error here.
  return nullptr;
}

// Registering a name again replaces its handler. RunStep checks its built-in names first, so a
// handler registered as "wait" would not be reached.
void ScriptRunner::RegisterStep(const std::string& name, StepHandler handler) { Steps()[name] = std::move(handler); }
void ScriptRunner::SetStartHandler(StartHandler handler) { StartHook() = std::move(handler); }

ScriptRunner::ScriptRunner(std::ostream& out) : out_(out) {
  // The sink holds `this`, so the runner must stay at one address for as long as it is registered.
  sinkId_ = Debug::AddSink([this](const LogLine& l) { NoteLogLine(l.text); });
}
// Without this, the next log line would call into a destroyed runner.
ScriptRunner::~ScriptRunner() { Debug::RemoveSink(sinkId_); }

void ScriptRunner::NoteLogLine(const std::string& text) {
  // A text once seen stays seen, so an expectation holds no matter how many steps earlier the line
  // was logged. The match is a plain substring search.
  for (auto& [fragment, seen] : awaitedLog_)
    if (!seen && text.find(fragment) != std::string::npos) seen = true;
  // Lines are kept only while a later dump will collect them; otherwise a long run would pile them
  // up for nothing.
  if (logDumpsLeft_ > 0) pendingLog_.push_back(text);
}

void ScriptRunner::StepFrames(int frames) {
  // Each frame is given the script's fixed frame time, not the time that really passed, so the
  // same step count covers the same game time on a slow machine.
  for (int i = 0; i < frames; ++i) Runtime::Get().Frame(frameSeconds_);
}

Json ScriptRunner::PrefsJson(const std::vector<std::string>& keys) {
  Json prefs = Json::object();
  for (auto& k : keys) {
    // A missing key shows as null, which tells it apart from a stored 0 or empty text.
    if (!PlayerPrefs::HasKey(k)) prefs[k] = nullptr;
    else if (PlayerPrefs::IsInt(k)) prefs[k] = PlayerPrefs::GetInt(k);
    else if (PlayerPrefs::IsFloat(k)) prefs[k] = PlayerPrefs::GetFloat(k);
    else prefs[k] = PlayerPrefs::GetString(k);
  }
  return prefs;
}

// Builds only the sections the request names, plus the frame number. A flag of the wrong type
// makes value() throw, which Run reports as a bad script.
Json ScriptRunner::Dump(const Json& request) {
  Json out = Json::object();
  out["frame"] = Runtime::Get().frameIndex();
  if (request.contains("prefs")) {
    const Json& r = request["prefs"];
    std::vector<std::string> keys;
    // An array picks the keys; another value, such as true, asks for all of them.
    if (r.is_array()) {
      for (auto& k : r)
        if (k.is_string()) keys.push_back(k.get<std::string>());
    } else {
      keys = PlayerPrefs::Keys();
    }
    out["prefs"] = PrefsJson(keys);
  }
  if (request.value("log", false)) {
    out["log"] = std::move(pendingLog_);
    // Each log dump holds only the lines since the previous one. A moved-from container need not
    // be empty, so it is cleared explicitly.
    pendingLog_.clear();
    // Counts down the dumps Run found in advance; at zero NoteLogLine stops collecting.
    if (logDumpsLeft_ > 0) --logDumpsLeft_;
  }
  if (request.value("scene", false)) {
    Json objs = Json::array();
    Scene* s = SceneManager::GetActiveScene();
    if (s)
      for (auto& o : s->objects())
        if (o && !o->pendingDestroy()) objs.push_back(ObjectJson(o.get()));
    // Without an active scene the index is -1, the name is empty and the list has no objects.
    out["scene"] = {{"index", s ? s->buildIndex() : -1}, {"name", s ? s->name() : ""}, {"objects", objs}};
  }
  if (request.contains("objects") && request["objects"].is_array()) {
    Json objs = Json::object();
    for (auto& path : request["objects"]) {
      if (!path.is_string()) continue;
      GameObject* go = GameObject::Find(path.get<std::string>());
      // An object that is not found stays in the answer as null, so the reader can tell it from
      // one that was not asked for.
      objs[path.get<std::string>()] = go ? Json{{"object", ObjectJson(go)}, {"components", ComponentsJson(go)}} : Json(nullptr);
    }
    out["objects"] = objs;
  }
  if (request.contains("fields") && request["fields"].is_object()) {
    Json fields = Json::object();
    for (auto& [target, names] : request["fields"].items()) {
      // {"Game.Instance": ["score"]} reads just that field; an empty list or a value that is no
      // list reads the target itself, which for an object means all its fields.
      if (names.is_array() && !names.empty()) {
        Json one = Json::object();
        for (auto& n : names)
          if (n.is_string()) one[n.get<std::string>()] = ReadFieldPath(target + "." + n.get<std::string>());
        fields[target] = one;
      } else {
        fields[target] = ReadFieldPath(target);
      }
    }
    out["fields"] = fields;
  }
  return out;
}

// Prepares the game before the first step. Without a start entry nothing is loaded and the steps
// act on whatever is running. A 'scene' is handled here, and the game's own hook sees only starts
// without one.
bool ScriptRunner::Start(const Json& start, std::string& error) {
  if (start.is_null()) return true;
  if (start.contains("scene")) {
    int index = 0;
    if (!ReadSceneIndex(start, index, error)) return false;
    // Loads at once, without running a frame, so the first step finds the scene in place.
    SceneManager::LoadSceneNow(index);
    return true;
  }
  if (StartHook()) return StartHook()(start, *this, error);
  error = "start needs 'scene'";
  return false;
}

void ScriptRunner::SetOutputFolder(const std::string& dir) { outDir_ = dir.empty() ? "." : dir; }

// A script names its files relative to the output folder and cannot reach
// out of it: no absolute paths, no "..", and no link inside it that leads
// elsewhere. Folders are created only inside it.
bool ScriptRunner::OutputPath(const std::string& file, std::string& path, std::string& error) const {
  namespace fs = std::filesystem;
  fs::path rel(file);
  bool escapes = file.empty() || rel.has_root_path();
  // Compares whole path parts, so "shots/a..b.png" is accepted while "shots/../b.png" is not.
  for (const auto& part : rel) escapes = escapes || part == "..";
  if (escapes) {
    error = "'file' must be a relative path inside the output folder " + outDir_ + " (no '..')";
    return false;
  }
  auto outside = [&] {
    error = "'file' must lead to a folder inside the output folder " + outDir_;
    return false;
  };
  std::error_code ec;
  fs::create_directories(outDir_, ec);
  // canonical() needs an existing folder, hence the creation first. Its error also covers a failed
  // creation, since the folder is then missing.
  fs::path root = fs::canonical(outDir_, ec);
  if (ec) return outside();
  // One folder at a time, so a link met on the way is seen before anything
  // is created through it.
  fs::path cur = root;
  // "a/b/shot.png" goes through a, then b; a bare file name skips the loop and lands in the output
  // folder itself.
  for (const auto& part : rel.parent_path()) {
    cur /= part;
    if (!fs::exists(cur, ec)) fs::create_directory(cur, ec);
    cur = fs::canonical(cur, ec);
    // Compares part by part, so the whole root must be matched: with the root /work/out, a link to
    // /work/out2 fails, although a comparison of text prefixes would let it pass.
    auto [r, c] = std::mismatch(root.begin(), root.end(), cur.begin(), cur.end());
    if (ec || r != root.end() || !fs::is_directory(cur, ec)) return outside();
  }
  fs::path full = cur / rel.filename();
  path = full.string();
  return true;
}

int ScriptRunner::RunFile(const std::string& path) {
  // Used as a prefix when the text cannot be parsed, so the message says which script it means.
  source_ = path == "-" ? "standard input" : path;
  std::stringstream buf;
  if (path == "-") {
    buf << std::cin.rdbuf();
  } else {
    std::ifstream in(path);
    if (!in) {
      std::cerr << "script: cannot read " << path << "\n";
      return kBadScript;
    }
    buf << in.rdbuf();
  }
  return Run(buf.str());
}

int ScriptRunner::Run(const std::string& scriptText) {
  // Remains the reason for text that is valid JSON but not an object, such as an array.
  std::string why = "not a JSON object";
  auto parsed = ParseJson(scriptText, &why);
  if (!parsed || !parsed->is_object()) {
    std::cerr << "script: " << (source_.empty() ? "" : source_ + ": ") << why << "\n";
    return kBadScript;
  }
  const Json& script = *parsed;
  std::string error;
  // Below a tenth of a millisecond a frame time only risks dividing by nothing.
  if (!ReadNumber(script, "frameTime", 1e-4, 1, frameSeconds_, error)) {
    std::cerr << "script: " << error << " (seconds)\n";
    return kBadScript;
  }
  // What the steps will ask of the log is known before the first line.
  if (script.contains("steps") && script["steps"].is_array())
    for (const Json& step : script["steps"]) {
      // Malformed entries are passed over here; RunStep reports them when their turn comes.
      if (!step.is_object() || !step.contains("do") || !step.contains("log")) continue;
      if (step["do"] == "dump" && step["log"] == true) ++logDumpsLeft_;
      // Steps that await the same text share one entry.
      if (step["do"] == "expect" && step["log"].is_string()) awaitedLog_.emplace(step["log"].get<std::string>(), false);
    }
  bool started = false;
  try {
    // A script without 'start' passes null, which Start accepts.
    started = Start(script.contains("start") ? script["start"] : Json(), error);
  } catch (const Json::exception& e) {
    error = e.what();  // a game start hook reading an argument of the wrong type
  }
  if (!started) {
    std::cerr << "script: start: " << error << "\n";
    return kBadScript;
  }
  if (!script.contains("steps") || !script["steps"].is_array()) {
    std::cerr << "script: 'steps' must be an array\n";
    return kBadScript;
  }
  const Json& steps = script["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    int code;
    // An argument of the wrong type ("frames": "ten") makes the JSON library
    // throw, here or in a game's own step; that is a bad script, not a crash.
    try {
      // Errors number the steps from 1, while i counts from 0.
      code = RunStep(steps[i], i);
    } catch (const Json::exception& e) {
      std::cerr << "script: step " << i + 1 << ": " << e.what() << "\n";
      code = kBadScript;
    }
    // The first step that fails ends the run with its code; later steps are not tried. An empty
    // list of steps succeeds.
    if (code != kRan) return code;
  }
  return kRan;
}

int ScriptRunner::RunStep(const Json& step, size_t index) {
  // Anything but an object with a text "do" gives an empty name and fails just below, so the code
  // after that can rely on `step` being an object.
  std::string name = step.is_object() && step.contains("do") && step["do"].is_string() ? step["do"].get<std::string>() : "";
  auto fail = [&](const std::string& why) {
    std::cerr << "script: step " << index + 1 << " '" << name << "': " << why << "\n";
    return kBadScript;
  };
  if (name.empty()) return fail("each step needs \"do\": \"<step name>\"");
  std::string error;

  if (name == "wait") {
    // -1 marks an argument as not given, since 0 is a valid wait.
    int frames = -1;
    double seconds = -1;
    if (!ReadWhole(step, "frames", 0, kMaxFrames, frames, error) || !ReadNumber(step, "seconds", 0, 86400, seconds, error))
      return fail(error);
    // When both are given, frames win. Seconds round up to whole frames: 1 second at 0.3 per frame
    // is 3.33, so 4. The small subtraction keeps a quotient like 5.0000000001 from costing a sixth
    // frame. The limits leave at most 86400 / 0.0001 = 864000000 frames, which fits an int.
    if (frames >= 0) StepFrames(frames);
    else if (seconds >= 0) StepFrames(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-6)));
    else return fail("needs 'frames' (integer >= 0) or 'seconds' (number >= 0)");
  } else if (name == "setPref") {
    if (!step.contains("key") || !step["key"].is_string()) return fail("needs 'key'");
    std::string key = step["key"].get<std::string>();
    int value = 0;
    // Checked even if 'string' is present too, and 'int' then takes precedence.
    if (!ReadWhole(step, "int", INT32_MIN, INT32_MAX, value, error)) return fail(error);
    if (step.contains("int")) PlayerPrefs::SetInt(key, value);
    else if (step.contains("string") && step["string"].is_string()) PlayerPrefs::SetString(key, step["string"].get<std::string>());
    else return fail("needs 'int' or 'string'");
    if (step.value("save", false)) PlayerPrefs::Save();
  } else if (name == "deletePref") {
    if (!step.contains("key") || !step["key"].is_string()) return fail("needs 'key'");
    PlayerPrefs::DeleteKey(step["key"].get<std::string>());
  } else if (name == "pointer") {
    std::string action = step.value("action", "");
    Vector2 p;
    if (action != "down" && action != "move" && action != "up") return fail("'action' must be down, move or up");
    if (!PointerPoint(step, p, error)) return fail(error);
    // One frame by default, so the game can react before the next step. With 0, several pointer
    // events can be posted ahead of the same frame. A "down" stays pressed until a later step
    // sends "up", which is how a drag is written.
    int frames = 1;
    if (!ReadWhole(step, "frames", 0, kMaxFrames, frames, error)) return fail(error);
    if (action == "move") Input::PostMouseMove(p);
    else Input::PostMouseButton(0, action == "down", p);
    StepFrames(frames);
  } else if (name == "click") {
    if (!step.contains("object") || !step["object"].is_string()) return fail("needs 'object' (a name or path)");
    Vector2 p;
    if (!UiObjectCenter(step["object"].get<std::string>(), p, error)) return fail(error);
    Input::PostMouseButton(0, true, p);
    // Press and release are a frame apart, so code that looks at the button once per frame sees it
    // held.
    StepFrames(1);
    Input::PostMouseButton(0, false, p);
    StepFrames(1);
  } else if (name == "key") {
    Key k;
    if (!step.contains("key") || !step["key"].is_string() || !KeyByName(step["key"].get<std::string>(), k))
      return fail("'key' must be one of Space, Escape, Back, Return, R, F3, F11, Tab");
    Input::PostKey(k, true);
    // As with a click, the key is down for one whole frame.
    StepFrames(1);
    Input::PostKey(k, false);
    StepFrames(1);
  } else if (name == "message") {
    if (!step.contains("object") || !step["object"].is_string() || !step.contains("method") || !step["method"].is_string())
      return fail("needs 'object' and 'method'");
    // What SendMessage did is not checked, so this step does not report a missing method itself,
    // unlike "call".
    GameObject* go = GameObject::Find(step["object"].get<std::string>());
    if (!go) return fail("no active object '" + step["object"].get<std::string>() + "'");
    if (step.contains("text") && step["text"].is_string())
      go->SendMessage(step["method"].get<std::string>(), step["text"].get<std::string>());
    else
      go->SendMessage(step["method"].get<std::string>());
  } else if (name == "setStatic") {
    if (!step.contains("field") || !step["field"].is_string() || !step.contains("value"))
      return fail("needs 'field' (Type.member) and 'value'");
    std::string field = step["field"].get<std::string>();
    auto dot = field.rfind('.');
    // Splits at the last dot; text without a dot gives no type and ends in the error below.
    const TypeInfo* t = dot == std::string::npos ? nullptr : TypeRegistry::Get().Find(field.substr(0, dot));
    const FieldInfo* f = t ? t->FindField(field.substr(dot + 1)) : nullptr;
    // A static registered without a setter can be read but not set.
    if (!f || !f->isStatic || !f->set) return fail("'" + field + "' is not a registered static field that can be set");
    auto value = ValueFromJson(step["value"]);
    // The setter has the final say on whether the value's type suits the field.
    if (!value || !f->set(nullptr, *value)) return fail("'value' does not fit " + field);
  } else if (name == "call") {
    if (!step.contains("method") || !step["method"].is_string()) return fail("needs 'method'");
    std::string method = step["method"].get<std::string>();
    std::optional<std::string> text;
    if (step.contains("text") && step["text"].is_string()) text = step["text"].get<std::string>();
    // Separates "no such method" from "the method returned nothing"; `answer` is empty in both
    // cases.
    bool called = false;
    std::optional<Value> answer;
    std::string what;
    if (step.contains("static") && step["static"].is_string()) {
      what = step["static"].get<std::string>();
      answer = TypeRegistry::Get().CallStatic(what, method, called);
    } else if (step.contains("object") && step["object"].is_string()) {
      what = step["object"].get<std::string>();
      // A path names an object (its first component with the method answers);
      // "Type.Instance" names a static instance.
      Object* instance = TypeRegistry::Get().ResolveStaticObject(what);
      // A static instance takes precedence over a scene object with the same name.
      GameObject* go = instance ? nullptr : GameObject::Find(what);
      if (!instance && !go) return fail("no object or static instance '" + what + "'");
      if (instance) answer = TypeRegistry::Get().Call(instance, method, text ? &*text : nullptr, called);
      else
        for (auto& c : go->components()) {
          answer = TypeRegistry::Get().Call(c.get(), method, text ? &*text : nullptr, called);
          // Stopping here keeps the next component from overwriting the answer. It also ends the
          // loop before its iterator is used again, as the called method may have changed the
          // component list.
          if (called) break;
        }
    } else {
      return fail("needs 'object' (a path or Type.Instance) or 'static' (a type)");
    }
    if (!called) return fail("'" + what + "' has no registered method '" + method + "'");
    // endl flushes, so a program reading the output through a pipe gets each answer right away.
    out_ << Json{{"call", what + "." + method}, {"result", answer ? ToJson(*answer) : Json(nullptr)}}.dump() << std::endl;
  } else if (name == "loadScene") {
    if (!step.contains("scene")) return fail("needs 'scene' (build index)");
    int index = 0;
    if (!ReadSceneIndex(step, index, error)) return fail(error);
    SceneManager::LoadScene(index);
    // A frame runs after the request, whereas Start loads with LoadSceneNow and runs none.
    StepFrames(1);
  } else if (name == "screenshot") {
    if (!step.contains("file") || !step["file"].is_string()) return fail("needs 'file'");
    // The current screen size stands in for a width or height that is not given. No frame is run
    // first, so the picture shows the state the previous step left.
    int w = Screen::width(), h = Screen::height();
    if (!ReadWhole(step, "width", 1, 8192, w, error) || !ReadWhole(step, "height", 1, 8192, h, error)) return fail(error);
    std::string path;
    if (!OutputPath(step["file"].get<std::string>(), path, error)) return fail(error);
    if (!RenderToPng(path, w, h)) return fail("could not write the picture to " + path);
  } else if (name == "dump") {
    out_ << Dump(step).dump() << std::endl;
  } else if (name == "expect") {
    Json actual;
    std::string what;
    if (step.contains("field") && step["field"].is_string()) {
      what = step["field"].get<std::string>();
      actual = ReadFieldPath(what);
    } else if (step.contains("pref") && step["pref"].is_string()) {
      what = "pref " + step["pref"].get<std::string>();
      std::string key = step["pref"].get<std::string>();
      // A missing key leaves `actual` null, so "equals": null checks that a preference is not set.
      if (PlayerPrefs::HasKey(key)) actual = PlayerPrefs::IsInt(key) ? Json(PlayerPrefs::GetInt(key)) : Json(PlayerPrefs::GetString(key));
    } else if (step.contains("active") && step["active"].is_string()) {
      what = "active " + step["active"].get<std::string>();
      actual = GameObject::Find(step["active"].get<std::string>()) != nullptr;
    } else if (step.contains("log") && step["log"].is_string()) {
      what = "log contains \"" + step["log"].get<std::string>() + "\"";
      auto it = awaitedLog_.find(step["log"].get<std::string>());
      // Looks at all lines since before the start, not just those since the last step. With
      // "equals": false it checks that the text has not been logged so far.
      actual = it != awaitedLog_.end() && it->second;
    } else {
      return fail("needs 'field', 'pref', 'active' or 'log'");
    }
    // Without 'equals' the step expects true, which suits boolean fields, 'active' and 'log'.
    Json expected = step.contains("equals") ? step["equals"] : Json(true);
    bool ok = actual == expected;
    // Exact equality is too strict for floats: 0.1 stored as a float reads back as about
    // 0.1000000015, within the default tolerance. Only single numbers get this; the parts of a
    // vector must match exactly.
    if (!ok && actual.is_number() && expected.is_number())
      ok = std::fabs(actual.get<double>() - expected.get<double>()) <= step.value("tolerance", 1e-6);
    if (!ok) {
      std::cerr << "expect failed at step " << index + 1 << ": " << what << " is " << actual.dump() << ", expected "
                << expected.dump() << "\n";
      // The same failure also goes out as JSON for a program that reads the results. The code
      // differs from kBadScript, so a failed check can be told from a faulty script.
      out_ << Json{{"expectFailed", what}, {"actual", actual}, {"expected", expected}}.dump() << std::endl;
      return kExpectationFailed;
    }
  } else if (auto it = Steps().find(name); it != Steps().end()) {
    // A handler that returns false rejects the step itself, which counts as a bad script.
    if (!it->second(step, *this, error)) return fail(error);
    // The handler accepted the step but a failure was recorded, so it counts as a failed
    // expectation. The exchange empties the text as it is printed, so it is not reported twice.
    if (!runFailure_.empty()) {
      std::cerr << "script: step " << index + 1 << " '" << name << "' failed: " << std::exchange(runFailure_, {}) << "\n";
      return kExpectationFailed;
    }
  } else {
    return fail("unknown step");
  }
  return kRan;
}

}  // namespace eng::automation
