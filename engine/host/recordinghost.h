#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/host/hostbridge.h"

namespace eng {

// A host for tests: records every call (including calls to methods it lacks)
// and answers the way a real host would, through HostBridge::Post, so the
// answer arrives at the next frame.
class RecordingHost : public HostActivity {
 public:
  struct CallRecord {
    std::string method;
    std::vector<std::string> args;
    bool answered = false;  // the host had the method
  };

  bool Invoke(const std::string& method, const std::vector<std::string>& args) override;
  std::string Describe() const override { return "recording"; }

  // Methods this host lacks: calling them fails with "no such method".
  void Lack(const std::string& method) { missing_.insert(method); }
  // A menu-entry question (object, answer method, value) is answered with
  // `reply`, sent to the object and method named in the call.
  void AnswerWith(const std::string& method, std::string reply) { replies_[method] = std::move(reply); }
  // Any other reaction to a call (e.g. report a finished video).
  void OnCall(const std::string& method, std::function<void(const std::vector<std::string>&)> fn) {
    reactions_[method] = std::move(fn);
  }

  const std::vector<CallRecord>& calls() const { return calls_; }
  int Count(const std::string& method) const;
  // Names of the methods called, in order.
  std::vector<std::string> Methods() const;
  void Clear() { calls_.clear(); }

 private:
  std::vector<CallRecord> calls_;
  std::set<std::string> missing_;
  std::map<std::string, std::string> replies_;
  std::map<std::string, std::function<void(const std::vector<std::string>&)>> reactions_;
};

}  // namespace eng
