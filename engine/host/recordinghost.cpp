/*
 * Logs a call before deciding how to treat it, so refused calls are recorded too; known methods
 * may then post a canned reply to the bridge and run a reaction inside the call itself.
 */
#include "engine/host/recordinghost.h"

#include <algorithm>

namespace eng {

bool RecordingHost::Invoke(const std::string& method, const std::vector<std::string>& args) {
  bool has = !missing_.contains(method);
  calls_.push_back({method, args, has});
  if (!has) return false;
  // args[0] and args[1] name the object and method that get the reply, so a shorter call is left
  // unanswered.
  if (auto it = replies_.find(method); it != replies_.end() && args.size() >= 2)
    HostBridge::Post(args[0], args[1], it->second);
  if (auto it = reactions_.find(method); it != reactions_.end() && it->second) it->second(args);
  return true;
}

int RecordingHost::Count(const std::string& method) const {
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const CallRecord& c) { return c.method == method; }));
}

std::vector<std::string> RecordingHost::Methods() const {
  std::vector<std::string> out;
  for (auto& c : calls_) out.push_back(c.method);
  return out;
}

}  // namespace eng
