/*
 * Builds the text table, reading it at once when given a reader.
 */
#include "game/localization/mydictionary.h"

MyDictionary::MyDictionary(std::shared_ptr<MyLocFileIO> io) : io_(std::move(io)) {
  if (io_) *dic = io_->Read();
}

MyDictionary::MyDictionary(Map m) : MultiLangDictionary<MyDictionaryItem>(std::move(m)) {}
