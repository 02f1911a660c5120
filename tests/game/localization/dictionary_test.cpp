/*
 * Pins down how dictionary items and the dictionary treat present, missing and repeated keys. An
 * item maps languages to texts, and a dictionary maps keys to items. At both levels the methods
 * that add never overwrite, while the writable indexer adds or replaces. Reading something absent
 * throws, except that the dictionary's GetExplain answers an unknown key with the key itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/localization/mydictionary.h"

namespace {

using L = MLanguage;

TEST(DictionaryItem, LanguagesAreReadAddedAndReplaced) {
  MyDictionaryItem item;
  EXPECT_FALSE(item.ContainsKey(L::CN));
  EXPECT_THROW(item.GetExplain(L::CN), KeyNotFoundError);
  // The cast to const picks the reading indexer, which throws; the writable one used further down
  // would not.
  EXPECT_THROW((void)static_cast<const MyDictionaryItem&>(item)[L::EN], KeyNotFoundError);

  item.AddExplain(L::EN, "Play").AddExplain(L::EN, "ignored").AddExplain(L::CN, "开始");
  EXPECT_EQ(item.GetExplain(L::EN), "Play");  // AddExplain keeps an existing text
  item[L::EN] = "Start";                      // the indexer replaces
  EXPECT_EQ(item[L::EN].str(), "Start");
  item.SetExplain(L::CN, "开始游戏").Remove(L::EN);
  EXPECT_FALSE(item.ContainsKey(L::EN));
  EXPECT_EQ(item.GetExplain(L::CN), "开始游戏");
  EXPECT_EQ(item.Content().size(), 1u);
}

TEST(DictionaryItem, ConstructorsFillTheRightLanguages) {
  MyDictionaryItem enFirst("Back", "返回");
  EXPECT_EQ(enFirst.GetExplain(L::EN), "Back");
  EXPECT_EQ(enFirst.GetExplain(L::CN), "返回");

  MyDictionaryItem pairs(MyDictionaryItem::Pairs{{L::CN, "商店"}, {L::EN, "Shop"}});
  EXPECT_EQ(pairs.GetExplain(L::EN), "Shop");
  // Two texts for one language are refused here, whereas AddExplain quietly keeps the first.
  EXPECT_THROW(MyDictionaryItem(MyDictionaryItem::Pairs{{L::CN, "a"}, {L::CN, "b"}}), DuplicateKeyError);

  MyDictionaryItem four(L::CN, "设置", L::EN, "Settings");
  EXPECT_EQ(four.GetExplain(L::CN), "设置");
  EXPECT_THROW(MyDictionaryItem(L::EN, "a", L::EN, "b"), DuplicateKeyError);

  // Relies on the implicit conversion from a content map; this line stops compiling if that
  // constructor becomes explicit.
  MyDictionaryItem wrapped = MultiLangDictionaryItem::ContentMap{{L::EN, "Buy"}};
  EXPECT_EQ(wrapped.GetExplain(L::EN), "Buy");
}

TEST(Dictionary, KeysAreAddedOnceAndMissingKeysThrow) {
  MyDictionary d;
  d.AddItem("Shop", MyDictionaryItem("Shop", "商店"));
  EXPECT_THROW(d.AddItem("Shop", MyDictionaryItem("Shop", "x")), DuplicateKeyError);
  EXPECT_THROW((void)static_cast<const MyDictionary&>(d)["Nope"], KeyNotFoundError);
  d["Nope"] = MyDictionaryItem("Nope", "不");  // the indexer adds
  d["Shop"] = MyDictionaryItem("Store", "商店");  // and replaces
  EXPECT_EQ(d.Get("Shop").GetExplain(L::EN), "Store");
  d.RemoveItem("Nope");
  // Removing a key that is not there does nothing and must not throw.
  d.RemoveItem("never there");
  EXPECT_FALSE(d.ContainsKey("Nope"));
  EXPECT_EQ(d.size(), 1u);
}

TEST(Dictionary, GetExplainFallsBackToTheKeyOnlyForMissingKeys) {
  MyDictionary d(MultiLangDictionary<MyDictionaryItem>::TextMap{{"Back", {{L::EN, "Back"}, {L::CN, "返回"}}},
                                                                {"OnlyEN", {{L::EN, "Only"}}}});
  EXPECT_EQ(d.GetExplain("Back", L::CN), "返回");
  EXPECT_EQ(d.GetExplain("Unknown key", L::CN), "Unknown key");
  // The key exists and only its CN text is missing, so this throws instead of falling back to the
  // key.
  EXPECT_THROW(d.GetExplain("OnlyEN", L::CN), KeyNotFoundError);
}

TEST(Dictionary, SharingConstructorSeesLaterChangesButCopiesDoNot) {
  MultiLangDictionary<MyDictionaryItem> base;
  // Built from a base dictionary, this one shares its entries, while copying it takes a snapshot.
  // "Later" is added to base after both exist, so only the sharing one has it.
  MyDictionary shared(base);
  MyDictionary copy = shared;
  base.AddItem("Later", MyDictionaryItem("Later", "稍后"));
  EXPECT_TRUE(shared.ContainsKey("Later"));
  EXPECT_FALSE(copy.ContainsKey("Later"));
}

}  // namespace
