/*
 * Feeds small XML texts to the text-table reader and checks the map it returns or the
 * LocalizationError it throws. Most tests wrap a body of entries in a standard document and
 * compare the result in a compact "CN|EN" form. After a read, whether it succeeded or threw, the
 * reader is expected to hold no parsed document. The last test goes through the resource registry
 * by path instead of passing the text in.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/localization/locfileio.h"

namespace {

using L = MLanguage;

std::string Doc(const std::string& body) { return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Localizing>" + body + "</Localizing>"; }

// "CN|EN" with "-" for a language that is absent, for one compact expectation.
std::string Texts(const MyLocFileIO::ItemMap& m, const std::string& key) {
  // The language is asked for before its text is fetched, so an empty text stays distinct from an
  // absent one: an empty CN with EN "e" gives "|e", not "-|e".
  auto it = m.find(key);
  if (it == m.end()) return "no key";
  auto one = [&](L lang) { return it->second.ContainsKey(lang) ? it->second.GetExplain(lang) : std::string("-"); };
  return one(L::CN) + "|" + one(L::EN);
}

TEST(LocFileIO, ReadsEntriesAndConvertsNewlineSequences) {
  struct Case {
    const char* name;
    std::string body;
    std::string key;
    std::string expected;
  };
  // In the raw strings \n is two characters, and the expected values hold real line breaks. For
  // \\n the first backslash stays and the second joins the n, which gives one backslash and a line
  // break.
  const std::vector<Case> cases = {
      {"both languages", "<Data><UniqueID>Back</UniqueID><CN>返回</CN><EN>Back</EN></Data>", "Back", "返回|Back"},
      {"only EN", "<Data><UniqueID>Hi</UniqueID><EN>Hi</EN></Data>", "Hi", "-|Hi"},
      {"empty CN is a text", "<Data><UniqueID>E</UniqueID><CN></CN><EN>e</EN></Data>", "E", "|e"},
      {"newline sequence in key and text", R"(<Data><UniqueID>a\nb</UniqueID><CN>甲\n乙</CN><EN>a\nb\n</EN></Data>)", "a\nb",
       "甲\n乙|a\nb\n"},
      {"a lone backslash stays", R"(<Data><UniqueID>x\y\</UniqueID><EN>\\n</EN></Data>)", "x\\y\\", "-|\\\n"},
      {"XML escapes and CDATA", "<Data><UniqueID>A &amp; B</UniqueID><EN><![CDATA[<b>A</b>]]> &lt;</EN></Data>", "A & B",
       "-|<b>A</b> <"},
      {"inner text of nested markup", "<Data><UniqueID>N</UniqueID><EN>one <i>two</i> three</EN></Data>", "N", "-|one two three"},
      {"other elements are ignored", "<Meta/><Data><Note>x</Note><UniqueID>K</UniqueID><FR>k</FR><EN>k</EN></Data>", "K", "-|k"},
      {"first UniqueID counts", "<Data><UniqueID>First</UniqueID><UniqueID>Second</UniqueID><EN>1</EN></Data>", "First", "-|1"},
  };
  for (const auto& c : cases) {
    MyLocFileIO io("Localizing");
    MyLocFileIO::ItemMap m;
    ASSERT_NO_THROW(m = io.ReadText(Doc(c.body))) << c.name;
    EXPECT_EQ(Texts(m, c.key), c.expected) << c.name;
    EXPECT_EQ(io.document(), nullptr) << c.name;
  }
}

TEST(LocFileIO, RepeatedKeysOverwriteAndNeedEveryLanguage) {
  MyLocFileIO io("Localizing");
  auto m = io.ReadText(Doc("<Data><UniqueID>GOOD!</UniqueID><CN>好</CN><EN>Good</EN></Data>"
                           "<Data><UniqueID>GOOD!</UniqueID><CN>不错！</CN><EN>GOOD!</EN></Data>"));
  // The later entry replaces both texts under the same key, so the map still has one item.
  EXPECT_EQ(Texts(m, "GOOD!"), "不错！|GOOD!");
  EXPECT_EQ(m.size(), 1u);

  // The first entry may leave a language out; a repeat may not.
  auto firstPartial = io.ReadText(Doc("<Data><UniqueID>K</UniqueID><EN>k</EN></Data>"
                                      "<Data><UniqueID>K</UniqueID><CN>甲</CN><EN>k2</EN></Data>"));
  EXPECT_EQ(Texts(firstPartial, "K"), "甲|k2");

  try {
    io.ReadText(Doc("<Data><UniqueID>GOOD!</UniqueID><CN>好</CN><EN>Good</EN></Data>\n"
                    "<Data><UniqueID>GOOD!</UniqueID><EN>GOOD!</EN></Data>"));
    FAIL() << "a repeated key without CN must not load";
  } catch (const LocalizationError& e) {
    EXPECT_NE(std::string(e.what()).find("repeated key 'GOOD!' has no <CN>"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
  EXPECT_EQ(io.document(), nullptr);
}

TEST(LocFileIO, EmptyKeysAreSkipped) {
  MyLocFileIO io("Localizing");
  auto m = io.ReadText(Doc("<Data><UniqueID></UniqueID><EN>x</EN></Data><Data><UniqueID/><EN>y</EN></Data>"
                           "<Data><UniqueID>ok</UniqueID><EN>ok</EN></Data>"));
  // An empty UniqueID, in either spelling, drops its entry quietly; a missing UniqueID is an
  // error, as the next test shows.
  EXPECT_EQ(m.size(), 1u);
  EXPECT_EQ(Texts(m, "ok"), "-|ok");
}

TEST(LocFileIO, MalformedFilesFailWithTheReason) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"not XML", "this is not xml", "not well-formed XML"},
      {"unclosed element", "<Localizing><Data><UniqueID>a</UniqueID>", "not well-formed XML"},
      {"empty file", "", "not well-formed XML"},
      {"wrong root", "<Texts><Data><UniqueID>a</UniqueID></Data></Texts>", "root element <Texts>"},
      {"Data without UniqueID", Doc("\n\n<Data><EN>x</EN></Data>"), "has no <UniqueID> (line 4)"},
  };
  for (const auto& c : cases) {
    MyLocFileIO io("Localizing");
    try {
      io.ReadText(c.text);
      // ADD_FAILURE lets the remaining rows run, where FAIL would leave the test at the first one.
      ADD_FAILURE() << c.name << " loaded";
    } catch (const LocalizationError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_EQ(io.document(), nullptr) << c.name;
  }
}

TEST(LocFileIO, ReadsTheResourceByPath) {
  eng::Resources::RegisterText("LocFileIOTest/table", Doc("<Data><UniqueID>Shop</UniqueID><CN>商店</CN><EN>Shop</EN></Data>"));
  MyLocFileIO io("LocFileIOTest/table");
  EXPECT_EQ(Texts(io.Read(), "Shop"), "商店|Shop");
  // Registered texts are shared by the whole process, so the table is removed before other tests
  // can see it.
  eng::Resources::ClearRegistered();

  MyLocFileIO missing("LocFileIOTest/none");
  // A path with no resource behind it throws; it does not give an empty map.
  EXPECT_THROW(missing.Read(), LocalizationError);
}

}  // namespace
