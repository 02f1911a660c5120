/*
 * Pairs two word lists at random and strips a known ending from a string.
 */
#include "core/utils/gamehelper.h"

#include <algorithm>

namespace Tavoro::Core::Runtime::Utils {

std::vector<std::string> GameHelper::MixTwoListString(std::vector<std::string>& prefix,
                                                      std::vector<std::string>& suffixes) {
  // Both shuffles reorder the caller's own lists.
  MixStringList(prefix);
  MixStringList(suffixes);
  // This is only reported: pairing goes on, and the surplus prefixes are left out.
  if (suffixes.size() < prefix.size())
    eng::Debug::LogError("GameHelper.MixTwoListString: fewer suffixes than prefixes");
  const size_t n = std::min(prefix.size(), suffixes.size());
  std::vector<std::string> out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) out.push_back(prefix[i] + " " + suffixes[i]);
  return out;
}

std::string GameHelper::TrimEnd(const std::string& source, const std::string& value) {
  if (value.empty() || source.size() < value.size() ||
      source.compare(source.size() - value.size(), value.size(), value) != 0)
    return source;
  // The ending was confirmed above, so the last occurrence is that ending. One copy goes:
  // "a_end_end" without "_end" gives "a_end".
  return source.substr(0, source.rfind(value));
}

}  // namespace Tavoro::Core::Runtime::Utils
