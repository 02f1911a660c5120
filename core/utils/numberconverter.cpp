/*
 * Turns big integers into short display text. ToStringN0 splits off the sign, counts the digits
 * and picks either comma grouping or a scaled number with a unit. The scaled path cuts the value
 * down to a few leading digits before it goes through a float, so the size of the input does not
 * cost precision.
 */
#include "core/utils/numberconverter.h"

#include <cstdio>

namespace Tavoro::Core::Runtime::Utils {

namespace {
// "#,###,##0.##": grouped whole part, at most two decimals, no trailing zeros.
std::string FormatTwoDecimals(float value) {
  // Room enough for the largest float, which has 39 whole digits, plus sign, point and two
  // decimals.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  std::string s = buf;
  // Zeros are stripped only behind a decimal point: "1.50" becomes "1.5" and "2.00" becomes "2".
  if (auto dot = s.find('.'); dot != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  std::string sign;
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    s.erase(0, 1);
  }
  const auto dot = s.find('.');
  std::string whole = s.substr(0, dot);
  std::string rest = dot == std::string::npos ? "" : s.substr(dot);
  return sign + NumberConverter::FormatBigNumberWithComma(whole) + rest;
}
}  // namespace

int32_t NumberConverter::GetMaxLength(NumberLengthType lengthType) {
  switch (lengthType) {
    case NumberLengthType::Medium: return 6;
    case NumberLengthType::Long: return 9;
    case NumberLengthType::VeryLong: return 12;
    default: return 3;
  }
}

std::string NumberConverter::ConvertToString(int32_t n) {
  if (n < 0) return "";
  // One letter repeated, not a base-26 number: 27 gives 27 / 26 + 2 = 3 copies of 'B', "BBB".
  return std::string(static_cast<size_t>(n / baseCount + 2), static_cast<char>(offset + n % baseCount));
}

std::string NumberConverter::GetUnit(int32_t a) {
  switch (a) {
    case 1: return "K";
    case 2: return "M";
    case 3: return "B";
    case 4: return "T";
    default: return a >= 5 ? ConvertToString(a - 5) : "";
  }
}

std::string NumberConverter::FormatBigNumberWithComma(const std::string& numberStr) {
  // A sign is not a digit: "-1234" groups as "-1,234".
  if (!numberStr.empty() && (numberStr[0] == '-' || numberStr[0] == '+'))
    return numberStr[0] + FormatBigNumberWithComma(numberStr.substr(1));
  const size_t len = numberStr.size();
  if (len <= 3) return numberStr;
  // The first group takes the odd digits, so the rest divides into threes: 7 digits start with 1,
  // 6 digits with 3.
  size_t first = len % 3 == 0 ? 3 : len % 3;
  std::string out = numberStr.substr(0, first);
  out.reserve(len + len / 3);
  for (size_t i = first; i < len; i += 3) {
    out += ',';
    out.append(numberStr, i, 3);
  }
  return out;
}

std::string NumberConverter::FormatBigNumberToWord(int32_t _length, int32_t /*maxLength*/, const BigInteger& _number) {
  int32_t u = _length / 3;
  // A digit count divisible by three stays in the lower unit: 123456 has u = 2, reduced to 1, and
  // shows as "123.45 K".
  if (_length % 3 == 0 && _length > 5) u -= 1;
  // Leaves two digits beyond the unit's point: for 1234567, u = 2 and shift = 4, so lead is 123
  // and shown is 1.23. The division truncates, so 1999 gives "1.99 K", not "2 K".
  const int32_t shift = 3 * u - 2;
  BigInteger lead = _number;
  if (shift > 0) {
    BigInteger divisor;
    mpz_ui_pow_ui(divisor.get_mpz_t(), 10, static_cast<unsigned long>(shift));
    mpz_tdiv_q(lead.get_mpz_t(), _number.get_mpz_t(), divisor.get_mpz_t());
  }
  const float shown = static_cast<float>(lead.get_d()) / 100.0f;
  return FormatTwoDecimals(shown) + " " + GetUnit(u);
}

std::string NumberConverter::ToStringN0(const BigInteger& bigInt, NumberLengthType lengthType) {
  const bool negative = sgn(bigInt) < 0;
  // Digits are counted on the magnitude, so a minus sign does not use up a place of the length
  // limit.
  const BigInteger magnitude = abs(bigInt);
  const std::string digits = magnitude.get_str();
  const int32_t length = static_cast<int32_t>(digits.size());
  const int32_t maxLength = GetMaxLength(lengthType);
  std::string text = length <= maxLength ? FormatBigNumberWithComma(digits)
                                         : FormatBigNumberToWord(length, maxLength, magnitude);
  return negative ? "-" + text : text;
}

BigInteger MathUtils::PowBigInt(int32_t f, int32_t p) {
  BigInteger result = 1;
  for (int32_t i = 0; i < p; ++i) result *= f;
  return result;
}

}  // namespace Tavoro::Core::Runtime::Utils
