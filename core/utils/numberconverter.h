#pragma once
#include <cstdint>
#include <string>

#include <gmpxx.h>

namespace Tavoro::Core::Runtime::Utils {

using BigInteger = mpz_class;

// How many digits are written out in full before a number switches to unit
// notation: Short 3, Medium 6, Long 9, VeryLong 12.
enum class NumberLengthType : uint8_t { Short = 1, Medium = 2, Long = 3, VeryLong = 4 };

// Very large numbers for display: "123,456" in full, "1.23 M" in units
// (K, M, B, T, then AA, BB, ... ZZ, AAA, ...). Written with a period for
// decimals and commas for grouping whatever the device's locale.
class NumberConverter {
 public:
  static constexpr int32_t baseCount = 26;
  static constexpr int32_t offset = 65;  // 'A'

  static std::string ToStringN0(const BigInteger& bigInt, NumberLengthType lengthType);
  // 0 -> "AA", 25 -> "ZZ", 26 -> "AAA".
  static std::string ConvertToString(int32_t _number);
  // 1 "K", 2 "M", 3 "B", 4 "T", then ConvertToString(a - 5); "" below 1.
  static std::string GetUnit(int32_t a);
  static int32_t GetMaxLength(NumberLengthType lengthType);
  // "1234567" -> "1,234,567".
  static std::string FormatBigNumberWithComma(const std::string& numberStr);
  // The leading digits with two decimals and the unit, for a number of
  // `_length` digits. `maxLength` is not used.
  static std::string FormatBigNumberToWord(int32_t _length, int32_t maxLength, const BigInteger& _number);
};

class MathUtils {
 public:
  // f to the power p (1 when p <= 0).
  static BigInteger PowBigInt(int32_t f, int32_t p);
};

}  // namespace Tavoro::Core::Runtime::Utils
