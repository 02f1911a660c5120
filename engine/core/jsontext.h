#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

// How deeply containers may nest in any JSON the game reads. Copying,
// comparing and writing a JSON value recurse once per level, so a file
// nested thousands deep would overflow the stack long after it was read.
inline constexpr int kMaxJsonDepth = 64;

// Reads `text` as one JSON value. A text nested deeper than kMaxJsonDepth is
// refused before anything is built. On a fault: none, and `error` says what
// is wrong and where ("not valid JSON at line 3, column 14"); it never quotes
// the text, which may hold an account key.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error = nullptr);

}  // namespace eng
