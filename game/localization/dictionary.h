#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/localization/localizationerror.h"
#include "game/localization/mlanguage.h"

// Common base of every table entry.
class DictionaryItem {
 public:
  virtual ~DictionaryItem() = default;
};

// One entry: a text per language.
class MultiLangDictionaryItem : public DictionaryItem {
 public:
  using ContentMap = std::map<MLanguage, std::string>;

  // item[lang] reads (a missing language throws KeyNotFoundError) and
  // item[lang] = text sets or replaces.
  class Slot {
   public:
    Slot(MultiLangDictionaryItem& item, MLanguage lang) : item_(item), lang_(lang) {}
    Slot& operator=(std::string text) {
      item_.SetExplain(lang_, std::move(text));
      return *this;
    }
    operator const std::string&() const { return item_.GetExplain(lang_); }  // NOLINT
    const std::string& str() const { return item_.GetExplain(lang_); }

   private:
    MultiLangDictionaryItem& item_;
    MLanguage lang_;
  };

  MultiLangDictionaryItem() = default;
  MultiLangDictionaryItem(ContentMap c) : content(std::move(c)) {}  // NOLINT: wraps a map

  const std::string& GetExplain(MLanguage lang) const {
    auto it = content.find(lang);
    if (it == content.end()) throw KeyNotFoundError(std::string("no text for language ") + ToString(lang));
    return it->second;
  }
  const std::string& operator[](MLanguage lang) const { return GetExplain(lang); }
  Slot operator[](MLanguage lang) { return Slot(*this, lang); }

  // The text of `lang`, or null; the lookup path uses this to stay quiet.
  const std::string* Find(MLanguage lang) const noexcept {
    auto it = content.find(lang);
    return it == content.end() ? nullptr : &it->second;
  }
  bool ContainsKey(MLanguage lang) const { return content.count(lang) != 0; }

  // Keeps an existing text; returns the item so calls chain.
  MultiLangDictionaryItem& AddExplain(MLanguage lang, std::string value) {
    content.try_emplace(lang, std::move(value));
    return *this;
  }
  MultiLangDictionaryItem& SetExplain(MLanguage lang, std::string value) {
    content[lang] = std::move(value);
    return *this;
  }
  MultiLangDictionaryItem& Remove(MLanguage lang) {
    content.erase(lang);
    return *this;
  }

  const ContentMap& Content() const { return content; }
  ContentMap& Content() { return content; }
  ContentMap::const_iterator begin() const { return content.begin(); }
  ContentMap::const_iterator end() const { return content.end(); }

 protected:
  ContentMap content;
};

// The entry type of the game's table.
class MyDictionaryItem : public MultiLangDictionaryItem {
 public:
  using Pairs = std::vector<std::pair<MLanguage, std::string>>;

  MyDictionaryItem() = default;
  MyDictionaryItem(ContentMap c) : MultiLangDictionaryItem(std::move(c)) {}  // NOLINT: wraps a map
  // Added in order; a language given twice throws DuplicateKeyError.
  explicit MyDictionaryItem(const Pairs& pairs) {
    for (const auto& [lang, text] : pairs) AddUnique(lang, text);
  }
  // English first, then Chinese.
  MyDictionaryItem(std::string en, std::string cn) {
    content.emplace(MLanguage::EN, std::move(en));
    content.emplace(MLanguage::CN, std::move(cn));
  }
  MyDictionaryItem(MLanguage l1, std::string s1, MLanguage l2, std::string s2) {
    AddUnique(l1, std::move(s1));
    AddUnique(l2, std::move(s2));
  }

 private:
  void AddUnique(MLanguage lang, std::string text) {
    if (!content.try_emplace(lang, std::move(text)).second)
      throw DuplicateKeyError(std::string("language ") + ToString(lang) + " given twice");
  }
};

// Keys are looked up by string_view without building a std::string.
struct LocalizeKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// A table from key text to entry. The map sits behind a shared pointer so a
// dictionary can be built around another one's map and see its changes;
// copying a dictionary copies the map.
template <typename T>
class LocalizeDictionary {
 public:
  using Map = std::unordered_map<std::string, T, LocalizeKeyHash, std::equal_to<>>;

  class Slot {
   public:
    Slot(LocalizeDictionary& d, std::string_view key) : d_(d), key_(key) {}
    Slot& operator=(T item) {
      d_.Set(std::string(key_), std::move(item));
      return *this;
    }
    operator const T&() const { return d_.Get(key_); }  // NOLINT
    const T& get() const { return d_.Get(key_); }

   private:
    LocalizeDictionary& d_;
    std::string_view key_;
  };

  LocalizeDictionary() : dic(std::make_shared<Map>()) {}
  explicit LocalizeDictionary(Map m) : dic(std::make_shared<Map>(std::move(m))) {}
  LocalizeDictionary(const LocalizeDictionary& o) : dic(std::make_shared<Map>(*o.dic)) {}
  LocalizeDictionary(LocalizeDictionary&& o) noexcept = default;
  LocalizeDictionary& operator=(const LocalizeDictionary& o) {
    if (this != &o) dic = std::make_shared<Map>(*o.dic);
    return *this;
  }
  LocalizeDictionary& operator=(LocalizeDictionary&& o) noexcept = default;
  virtual ~LocalizeDictionary() = default;

  Map& Dic() { return *dic; }
  const Map& Dic() const { return *dic; }

  virtual bool ContainsKey(std::string_view key) const { return dic->find(key) != dic->end(); }
  // A key that is already there throws DuplicateKeyError.
  virtual void AddItem(std::string key, T item) {
    auto [it, added] = dic->try_emplace(std::move(key), std::move(item));
    if (!added) throw DuplicateKeyError("key '" + it->first + "' is already in the table");
  }
  virtual void RemoveItem(std::string_view key) {
    if (auto it = dic->find(key); it != dic->end()) dic->erase(it);
  }

  // A missing key throws KeyNotFoundError.
  const T& Get(std::string_view key) const {
    auto it = dic->find(key);
    if (it == dic->end()) throw KeyNotFoundError("key '" + std::string(key) + "' is not in the table");
    return it->second;
  }
  void Set(std::string key, T item) { (*dic)[std::move(key)] = std::move(item); }
  const T& operator[](std::string_view key) const { return Get(key); }
  Slot operator[](std::string_view key) { return Slot(*this, key); }

  // The entry, or null.
  const T* Find(std::string_view key) const noexcept {
    auto it = dic->find(key);
    return it == dic->end() ? nullptr : &it->second;
  }
  T* Find(std::string_view key) noexcept {
    auto it = dic->find(key);
    return it == dic->end() ? nullptr : &it->second;
  }

  std::size_t size() const { return dic->size(); }
  // The map itself, for a dictionary that is to share it.
  std::shared_ptr<Map> SharedMap() const { return dic; }
  typename Map::const_iterator begin() const { return dic->begin(); }
  typename Map::const_iterator end() const { return dic->end(); }

 protected:
  explicit LocalizeDictionary(std::shared_ptr<Map> shared) : dic(shared ? std::move(shared) : std::make_shared<Map>()) {}
  std::shared_ptr<Map> dic;
};

template <typename T>
class MultiLangDictionary : public LocalizeDictionary<T> {
 public:
  using typename LocalizeDictionary<T>::Map;
  using ContentMap = MultiLangDictionaryItem::ContentMap;
  using TextMap = std::map<std::string, ContentMap>;

  MultiLangDictionary() = default;
  explicit MultiLangDictionary(Map m) : LocalizeDictionary<T>(std::move(m)) {}
  // Wraps every inner map in a new entry.
  MultiLangDictionary(const TextMap& texts) {  // NOLINT: conversion
    for (const auto& [key, langs] : texts) this->dic->emplace(key, T(langs));
  }

  // The entry's text for `lang` when the key exists (a missing language
  // throws KeyNotFoundError), else the key itself.
  virtual std::string GetExplain(std::string_view key, MLanguage lang) const {
    if (const T* item = this->Find(key)) return item->GetExplain(lang);
    return std::string(key);
  }

 protected:
  explicit MultiLangDictionary(std::shared_ptr<Map> shared) : LocalizeDictionary<T>(std::move(shared)) {}
};
