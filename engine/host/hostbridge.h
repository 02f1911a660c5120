#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng {

// Raised by the bridge when there is no host or the host has no such method.
// Callers catch it and carry on: a missing host only means no ads and no
// host-driven menu entries.
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The application around the game: the Android activity on a phone, the
// desktop host on a PC, a recording host in tests. The game calls it by
// method name with zero or three text arguments; the host answers later, if
// at all, with a text message to a named scene object (HostBridge::Post).
//
// Before an ad method the game says whether a reward waits for it
// (ExpectReward) and what it offers (ExpectOffer); an Android host may
// ignore both.
//
// Android seam: an Android build implements HostActivity with a class whose
// Invoke() looks up a public method of that name on the running activity
// through JNI (GetMethodID with signature "()V" or
// "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V") and calls it,
// returning false when GetMethodID fails (clear the pending Java exception
// first). It installs that object with HostBridge::Install at start-up. The
// activity answers by calling a native method that forwards to
// HostBridge::Post(objectName, method, text); Post is safe from any thread
// and the message is delivered on the main thread at the next frame.
class HostActivity {
 public:
  virtual ~HostActivity() = default;
  // Runs the named method; false when the host has no method of that name.
  virtual bool Invoke(const std::string& method, const std::vector<std::string>& args) = 0;
  // A short name for log lines ("desktop", "recording", "android").
  virtual std::string Describe() const { return "host"; }
  // Said just before an ad method: whether the game waits for a reward from
  // it (a rewarded video) or not (an ad at a point in play). One name can be
  // both ("LoseAD" is the loss and the skip offer). A host that knows its
  // ads by their names can ignore it.
  virtual void ExpectReward(bool /*waiting*/) {}
  // Said just before a rewarded ad method: what watching it gives, in the
  // player's words, when one ad name serves several offers ("Hint" and
  // "Unlock skin" share a video). Empty: the name's usual offer.
  virtual void ExpectOffer(const std::string& /*offer*/) {}

  // Throw HostError("no such method: <name>") when Invoke refuses.
  void Call(const std::string& method);
  void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c);
};

class HostBridge {
 public:
  // The running host; throws HostError("no host") when none is installed.
  static HostActivity& CurrentActivity();
  static bool HasActivity();

  // Makes `host` the running host (replacing any other); null removes it.
  static void Install(std::shared_ptr<HostActivity> host);
  static std::shared_ptr<HostActivity> Installed();

  // Shorthands for CurrentActivity().Call(...); they throw like it does.
  static void Call(const std::string& method);
  static void Call(const std::string& method, const std::string& a, const std::string& b, const std::string& c);

  // The host's way back: deliver `method` (with `text`, if given) to the
  // active scene object called `objectName` on the main thread at the start
  // of the next frame. Callable from any thread. An object that is not found
  // gets a warning line and the message is dropped.
  static void Post(const std::string& objectName, const std::string& method);
  static void Post(const std::string& objectName, const std::string& method, const std::string& text);
  // Messages waiting for the next frame (tests).
  static size_t PendingMessages();
  // Delivers the waiting messages now (main thread only).
  static void DeliverPending();
};

// Message to a named object, delivered at once (main thread only). Reaches
// only methods registered for the receiving components' types (a method
// nobody registered gives the engine's warning line). False when no active
// object of that name exists.
bool SendMessage(const std::string& objectName, const std::string& method);
bool SendMessage(const std::string& objectName, const std::string& method, const std::string& text);

// Installs a host for the life of a scope and puts the previous one back
// (tests).
class ScopedHost {
 public:
  explicit ScopedHost(std::shared_ptr<HostActivity> host);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  std::shared_ptr<HostActivity> previous_;
};

}  // namespace eng
