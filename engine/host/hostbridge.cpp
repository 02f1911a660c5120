#include "engine/host/hostbridge.h"

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/gameobject.h"
#include "engine/core/runtime.h"

namespace eng {
namespace {

struct PendingMessage {
  std::string object;
  std::string method;
  std::optional<std::string> text;
};

struct BridgeState {
  std::mutex mutex;  // guards `messages`: an Android host answers from its own thread
  // A vector, not a deque: the pump takes it every frame, and an empty one
  // costs no allocation to take or to leave behind.
  std::vector<PendingMessage> messages;
  std::shared_ptr<HostActivity> host;  // main thread only
};

BridgeState& State() {
  static BridgeState s;
  return s;
}

// Static initialisation runs on the process's main thread.
const std::thread::id kMainThread = std::this_thread::get_id();

// Hands the host's answers to the game at the frame boundary, before Update,
// so they interleave with game code exactly like input does.
class HostMessagePump : public Subsystem {
 public:
  // The runtime was reset: answers meant for the old objects go with them.
  ~HostMessagePump() override {
    std::lock_guard lock(State().mutex);
    State().messages.clear();
  }
  void BeforeUpdate() override { HostBridge::DeliverPending(); }
};

void EnsurePump() {
  if (std::this_thread::get_id() != kMainThread) return;
  Runtime& rt = Runtime::Get();
  if (!rt.FindSubsystem<HostMessagePump>()) rt.AddSubsystem(std::make_shared<HostMessagePump>());
}

bool Deliver(const std::string& objectName, const std::string& method, const std::string* text) {
  GameObject* go = GameObject::Find(objectName);
  if (!go) {
    Debug::LogWarning("SendMessage: object " + objectName + " not found for " + method);
    return false;
  }
  if (text) go->SendMessage(method, *text);
  else go->SendMessage(method);
  return true;
}

}  // namespace

void HostActivity::Call(const std::string& method) {
  if (!Invoke(method, {})) throw HostError("no such method: " + method);
}

void HostActivity::Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
  if (!Invoke(method, {a, b, c})) throw HostError("no such method: " + method);
}

HostActivity& HostBridge::CurrentActivity() {
  auto& host = State().host;
  if (!host) throw HostError("no host");
  EnsurePump();
  return *host;
}

bool HostBridge::HasActivity() { return State().host != nullptr; }

void HostBridge::Install(std::shared_ptr<HostActivity> host) {
  State().host = std::move(host);
  if (State().host) EnsurePump();
}

std::shared_ptr<HostActivity> HostBridge::Installed() { return State().host; }

void HostBridge::Call(const std::string& method) { CurrentActivity().Call(method); }

void HostBridge::Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c) {
  CurrentActivity().Call(method, a, b, c);
}

void HostBridge::Post(const std::string& objectName, const std::string& method) {
  {
    std::lock_guard lock(State().mutex);
    State().messages.push_back({objectName, method, std::nullopt});
  }
  EnsurePump();
}

void HostBridge::Post(const std::string& objectName, const std::string& method, const std::string& text) {
  {
    std::lock_guard lock(State().mutex);
    State().messages.push_back({objectName, method, text});
  }
  EnsurePump();
}

size_t HostBridge::PendingMessages() {
  std::lock_guard lock(State().mutex);
  return State().messages.size();
}

void HostBridge::DeliverPending() {
  std::vector<PendingMessage> batch;
  {
    std::lock_guard lock(State().mutex);
    batch.swap(State().messages);
  }
  // Answers posted while these run wait for the next frame.
  for (auto& m : batch) Deliver(m.object, m.method, m.text ? &*m.text : nullptr);
}

bool SendMessage(const std::string& objectName, const std::string& method) {
  return Deliver(objectName, method, nullptr);
}

bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text) {
  return Deliver(objectName, method, &text);
}

ScopedHost::ScopedHost(std::shared_ptr<HostActivity> host) : previous_(HostBridge::Installed()) {
  HostBridge::Install(std::move(host));
}

ScopedHost::~ScopedHost() { HostBridge::Install(std::move(previous_)); }

}  // namespace eng
