#pragma once
#include <memory>

#include "game/localization/dictionary.h"
#include "game/localization/locfileio.h"

// The game's table of texts.
class MyDictionary : public MultiLangDictionary<MyDictionaryItem> {
 public:
  MyDictionary() = default;
  // Fills the table from the reader (its errors propagate).
  explicit MyDictionary(std::shared_ptr<MyLocFileIO> io);
  MyDictionary(Map m);  // NOLINT: conversion
  MyDictionary(const TextMap& texts) : MultiLangDictionary<MyDictionaryItem>(texts) {}  // NOLINT: conversion
  // Shares `other`'s map: later changes to either show in both.
  explicit MyDictionary(const MultiLangDictionary<MyDictionaryItem>& other)
      : MultiLangDictionary<MyDictionaryItem>(other.SharedMap()) {}

  // The reader this table was read from, or null.
  const MyLocFileIO* IO() const { return io_.get(); }

 private:
  std::shared_ptr<MyLocFileIO> io_;
};
