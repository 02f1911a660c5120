/*
 * A key and value held together and compared member by member, with a ready-made form for 32-bit
 * keys and 64-bit values.
 */
#pragma once
#include <cstdint>
#include <utility>

namespace Tavoro::Core::Runtime::Utils {

template <typename T1, typename T2>
struct Pair {
  Pair() = default;
  Pair(T1 _key, T2 _value) : Key(std::move(_key)), Value(std::move(_value)) {}
  bool operator==(const Pair&) const = default;

  // The braces make a default-constructed pair of numbers start at zero.
  T1 Key{};
  T2 Value{};
};

struct PairIntLong : Pair<int32_t, int64_t> {
  PairIntLong() = default;
  PairIntLong(int32_t _key, int64_t _value) : Pair(_key, _value) {}
};

}  // namespace Tavoro::Core::Runtime::Utils
