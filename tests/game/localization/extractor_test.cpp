/*
 * Checks that the extractor keeps each ideograph once, in order of first appearance, and drops
 * everything else. The function, the small tool object around it and the command that reads a file
 * are each tried.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/localization/chinesecharcterextractor.h"

namespace {

TEST(ChineseCharacterExtractor, KeepsEachIdeographOnceInOrderOfFirstAppearance) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // The range case puts U+4DFF and U+A000 just outside both ends. In the broken case E5 AD is a
  // three-byte character cut short, and the 金 after it must still be found.
  const std::vector<Case> cases = {
      {"two ideographs twice among Latin", "ab子x弹子yz弹", "子弹"},
      {"no ideographs", "Level 12, GOOD!", ""},
      {"full-width punctuation and kana are not ideographs", "不错！，。カ한", "不错"},
      {"range ends are in", "\u4E00\u9FFF\u4DFF\uA000", "\u4E00\u9FFF"},
      {"broken UTF-8 is passed over", std::string("\xE5\xAD") + "金\xFF" + "币金", "金币"},
      {"newlines and tags", "<b>第一章</b>\n第二章", "第一章二"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExtractChineseCharacters(c.input), c.expected) << c.name;

  ChineseCharcterExtractor tool;
  tool.input = "关卡 关卡 完成";
  tool.ExtractorCharacter();
  EXPECT_EQ(tool.output, "关卡完成");
}

TEST(ChineseCharacterExtractor, CommandPrintsTheCharactersOfAFile) {
  auto path = std::filesystem::temp_directory_path() / "ricochet_extract_test.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // command reads it.
  std::ofstream(path) << "GOOD! 不错！\nWELL DONE! 干得好！\n";

  testing::internal::CaptureStdout();
  int rc = RunExtractChars(path.string());
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "不错干得好\n");
  std::filesystem::remove(path);

  testing::internal::CaptureStderr();
  EXPECT_EQ(RunExtractChars((std::filesystem::temp_directory_path() / "no-such-ricochet-file").string()), 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
}

}  // namespace
