#pragma once
#include <string>

namespace eng {
class GameObject;
}

// Calls on the host activity by name. Without a host, or when the host lacks
// the method, nothing happens and nothing is logged: the entry then simply
// gets no answer.
void CallHost(const std::string& method);
void CallHost(const std::string& method, const std::string& a, const std::string& b, const std::string& c);

// The menu entries' shared answer rule: "-1" hides the entry (with a log
// line "隐藏<name>"); any other value leaves it. True when it was hidden.
bool HideEntryOnMinusOne(eng::GameObject* entry, const std::string& value);
