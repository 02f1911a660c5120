#pragma once
#include <stdexcept>
#include <string>

// Thrown by the dictionaries and the data-file reader. The text lookup
// catches them, logs, and carries on, so none of these reach game logic.
class LocalizationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key or a language that the container does not hold.
class KeyNotFoundError : public LocalizationError {
 public:
  using LocalizationError::LocalizationError;
};

// A key or a language added twice where only one is allowed.
class DuplicateKeyError : public LocalizationError {
 public:
  using LocalizationError::LocalizationError;
};
