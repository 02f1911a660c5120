#pragma once
#include <string>

#include "engine/core/resources.h"
#include "engine/testing/harness.h"
#include "game/localization/languageselector.h"
#include "game/localization/localizor.h"

// A clean engine and a small text table registered in place of the data file.
// The table is read again on the first lookup of every test.
class LocalizationTest : public ::testing::Test {
 protected:
  static constexpr const char* kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Localizing>
  <Data><UniqueID>GOOD!</UniqueID><CN>不错！</CN><EN>GOOD!</EN></Data>
  <Data><UniqueID>Level </UniqueID><CN>关卡 </CN><EN>Level </EN></Data>
  <Data><UniqueID>Money</UniqueID><CN>金币</CN><EN>Coins</EN></Data>
  <Data><UniqueID>x2</UniqueID><CN>两倍</CN><EN>double</EN></Data>
  <Data><UniqueID>OnlyEN</UniqueID><EN>English only</EN></Data>
  <Data><UniqueID>[b]Big[/b]</UniqueID><CN>[b]大[/b]</CN><EN>[b]Big[/b]</EN></Data>
</Localizing>)";

  void SetUp() override {
    eng::Resources::ClearRegistered();
    eng::Resources::RegisterText("Localizing", kTable);
    Localizor::Unload();
  }
  void TearDown() override {
    eng::Resources::ClearRegistered();
    Localizor::Unload();
  }
  void Use(MLanguage lang) { LanguageSelector::Instance()->language = lang; }

  eng::testing::Harness h;
};
