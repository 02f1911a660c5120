/*
 * Tests a set of independent helpers, from big-number text and address search to JSON lists,
 * device type and data assets. Many of the tests are plain tables of input and expected output.
 * Others touch shared state and have to manage it: the random generator is seeded before use, a
 * recording host is installed for the vibration calls, and the asset registry is cleared at the
 * end of its test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/utils/deviceutils.h"
#include "core/utils/gamehelper.h"
#include "core/utils/ipvalidator.h"
#include "core/utils/numberconverter.h"
#include "core/utils/pair.h"
#include "core/utils/runtimeassetutils.h"
#include "core/utils/vector3utils.h"
#include "core/utils/vibrationutils.h"
#include "engine/core/random.h"
#include "engine/host/hostbridge.h"
#include "engine/host/recordinghost.h"

namespace {

using namespace Tavoro::Core::Runtime::Utils;

// Builds from decimal digits, so a row may hold a number too long for a machine integer.
BigInteger Big(const char* digits) { return BigInteger(digits); }

TEST(NumberConverterTest, FullDigitsOrUnitNotationByLength) {
  struct Case {
    const char* number;
    NumberLengthType type;
    const char* text;
  };
  // The type sets how many digits are still written out: Short keeps 999 and shortens 1234, Medium
  // keeps six digits and shortens seven. Past that, the unit follows from the groups of three
  // behind the leading digits: 1234567890123456 is 1 and five groups, hence AA. Decimals are cut,
  // not rounded, so 123456 gives 123.45 K, and trailing zeros are dropped, as in 10.5 K.
  const Case cases[] = {
      {"123456", NumberLengthType::Medium, "123,456"},
      {"1234567", NumberLengthType::Medium, "1.23 M"},
      {"123456", NumberLengthType::Short, "123.45 K"},
      {"1234", NumberLengthType::Short, "1.23 K"},
      {"999", NumberLengthType::Short, "999"},
      {"1000", NumberLengthType::Short, "1 K"},
      {"10500", NumberLengthType::Short, "10.5 K"},
      {"123456789", NumberLengthType::Long, "123,456,789"},
      {"123456789", NumberLengthType::Medium, "123.45 M"},
      {"1234567890123", NumberLengthType::VeryLong, "1.23 T"},
      {"1234567890123456", NumberLengthType::Long, "1.23 AA"},
      {"123456789012345678", NumberLengthType::Long, "123.45 AA"},
      {"0", NumberLengthType::Short, "0"},
      {"-1234567", NumberLengthType::VeryLong, "-1,234,567"},
      {"-1234", NumberLengthType::Short, "-1.23 K"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberConverter::ToStringN0(Big(c.number), c.type), c.text) << c.number;
}

TEST(NumberConverterTest, UnitNamesAndLetters) {
  // From 5 on, letters take over. A doubled letter serves 26 units, 5 to 30, and 31 starts again
  // with three of them.
  const std::pair<int, const char*> units[] = {{1, "K"}, {2, "M"}, {3, "B"}, {4, "T"}, {5, "AA"},
                                               {6, "BB"}, {30, "ZZ"}, {31, "AAA"}, {32, "BBB"}, {0, ""}};
  for (auto [a, text] : units) EXPECT_EQ(NumberConverter::GetUnit(a), text) << a;
  // This index starts at 0, five below the unit number: 25 is unit 30 and 26 is unit 31.
  EXPECT_EQ(NumberConverter::ConvertToString(25), "ZZ");
  EXPECT_EQ(NumberConverter::ConvertToString(26), "AAA");
  // An unknown type falls back to three digits, the same limit that Short shows above.
  EXPECT_EQ(NumberConverter::GetMaxLength(static_cast<NumberLengthType>(9)), 3);
  // A length that is a multiple of three, such as 123456, must not get a comma in front.
  for (auto [in, out] : {std::pair{"1234567", "1,234,567"}, {"123", "123"}, {"123456", "123,456"}, {"1234", "1,234"}})
    EXPECT_EQ(NumberConverter::FormatBigNumberWithComma(in), out);
}

TEST(MathUtilsTest, PowBigIntGoesPastMachineIntegers) {
  // 10 to the 30th exceeds 64 bits, so it is compared as text.
  EXPECT_EQ(MathUtils::PowBigInt(10, 30).get_str(), "1" + std::string(30, '0'));
  EXPECT_EQ(MathUtils::PowBigInt(-2, 3), -8);
  EXPECT_EQ(MathUtils::PowBigInt(7, 0), 1);
  // A negative exponent does not give a fraction; the result is 1, as for exponent 0.
  EXPECT_EQ(MathUtils::PowBigInt(7, -3), 1);
}

TEST(IPValidatorTest, FindsADottedQuadAnywhereInTheText) {
  // The quad is searched for, so true does not mean that the text is nothing but an address: five
  // dotted numbers pass through their first four. The quad must start at a word boundary, which is
  // why a letter directly in front makes it fail and why 256 is not accepted through its last two
  // digits. Leading zeros are allowed.
  const std::pair<const char*, bool> cases[] = {
      {"10.0.0.1", true},          {"host is 10.0.0.1 today", true}, {"255.255.255.255", true},
      {"256.1.1.1", false},        {"1.2.3", false},                 {"", false},
      {"a1.2.3.4", false},         {"1.2.3.4.5", true},              {"192.168.001.1", true},
      {"ip=192.168.1.20;", true},  {"300.300.300.300", false},
  };
  for (auto [text, valid] : cases) EXPECT_EQ(IPValidator::IsValidIPAddress(text), valid) << text;
}

TEST(GameHelperTest, TextAndNumberHelpers) {
  EXPECT_EQ(GameHelper::TrimEnd("level_end", "_end"), "level");
  EXPECT_EQ(GameHelper::TrimEnd("level_end", "_x"), "level_end");
  // One copy of the suffix is removed, even if another stands before it.
  EXPECT_EQ(GameHelper::TrimEnd("a_end_end", "_end"), "a_end");
  EXPECT_EQ(GameHelper::TrimEnd("x", ""), "x");
  EXPECT_FLOAT_EQ(GameHelper::Remap(5, 0, 10, 100, 200), 150);
  // (20 - 0) / (10 - 0) = 2, and that factor is applied to the target range as it is.
  EXPECT_FLOAT_EQ(GameHelper::Remap(20, 0, 10, 0, 1), 2);  // not clamped
}

TEST(GameHelperTest, MixingKeepsTheElementsAndFollowsTheSharedGenerator) {
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8}, b = a;
  eng::Random::Seed(3);
  GameHelper::MixElementList(a);
  // Reseeding puts the generator back to the same point, so shuffling an equal list must give the
  // same order.
  eng::Random::Seed(3);
  GameHelper::MixElementList(b);
  EXPECT_EQ(a, b);
  // Sorting undoes the shuffle and shows that no element was lost or doubled.
  std::vector<int> sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

  std::vector<std::string> pre{"Big", "Red"}, suf{"Box", "Bomb", "Rope"};
  auto pairs = GameHelper::MixTwoListString(pre, suf);
  // The shorter list sets the number of pairs, so one suffix stays unused.
  ASSERT_EQ(pairs.size(), 2u);
  // pre and suf are read after the call, so the check uses whatever order the call left them in.
  EXPECT_EQ(pairs[0], pre[0] + " " + suf[0]);
}

struct Score {
  std::string name;
  int points = 0;
  // Lets whole vectors of Score be compared in the round trip below.
  bool operator==(const Score&) const = default;
};
// Fields missing from the JSON take their default values, but one of the wrong type still throws,
// which the "many" row below relies on. The macro has to stand in the same namespace as Score, or
// the library will not find the functions it generates.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Score, name, points)

TEST(GameHelperTest, JsonListsRoundTripThroughTheWrapperShape) {
  std::vector<Score> scores{{"ann", 3}, {"bo", 5}};
  const std::string json = GameHelper::ToJson(scores);
  EXPECT_EQ(json, R"({"Items":[{"name":"ann","points":3},{"name":"bo","points":5}]})");
  EXPECT_EQ(GameHelper::FromJson<Score>(json), scores);
  EXPECT_NE(GameHelper::ToJson(scores, true).find('\n'), std::string::npos);
  eng::LogCapture log;
  EXPECT_TRUE(GameHelper::FromJson<Score>("").empty());
  EXPECT_TRUE(log.lines().empty());
  // Input fails at four depths: broken syntax, no object at the top, Items that is not a list, and
  // an item with a wrong field type. Each must end in an empty result and one log line, with no
  // exception reaching the caller.
  for (const char* bad : {"{not json", "[1,2]", R"({"Items":"x"})", R"({"Items":[{"points":"many"}]})"}) {
    log.Clear();
    EXPECT_TRUE(GameHelper::FromJson<Score>(bad).empty()) << bad;
    EXPECT_EQ(log.lines().size(), 1u) << bad;
  }
  EXPECT_TRUE(GameHelper::FromJson<Score>(R"({"Other":1})").empty());
}

TEST(DeviceUtilsTest, TabletNeedsSquarishShapeAndLargeDiagonal) {
  struct Case {
    int w, h;
    float dpi;
    DeviceType type;
  };
  // Both conditions must hold. 1920x1080 at 100 dpi is about 22 in across but too elongated;
  // 1200x1000 at 400 dpi is about 3.9 in. Swapping width and height changes nothing, and a dpi of
  // 0 gives no usable size, so the answer is Phone.
  const Case cases[] = {
      {1920, 1080, 100, DeviceType::Phone},  // 1.78 whatever its size
      {2048, 1536, 264, DeviceType::Tablet}, // 1.33, about 9.7 in
      {1536, 2048, 264, DeviceType::Tablet},
      {1200, 1000, 400, DeviceType::Phone},  // squarish but small
      {1000, 800, 0, DeviceType::Phone},     // unknown dpi
  };
  for (const Case& c : cases) EXPECT_EQ(DeviceUtils::GetDeviceType(c.w, c.h, c.dpi), c.type) << c.w << "x" << c.h;
  // The diagonal is 2560 pixels, and 2560 / 264 = 9.697.
  EXPECT_NEAR(DeviceUtils::DeviceDiagonalSizeInInches(2048, 1536, 264), 9.697f, 0.01f);
}

TEST(VibrationUtilsTest, CallsGoToTheHostAndAreHarmlessWithoutOne) {
  VibrationUtils::Vibrate();  // no host installed: nothing happens
  auto host = std::make_shared<eng::RecordingHost>();
  eng::ScopedHost scoped(host);
  VibrationUtils::Vibrate();
  VibrationUtils::Vibrate(250);
  VibrationUtils::Vibrate({0, 100, 50, 100}, -1);
  VibrationUtils::Cancel();
  // Four and not five, because the first call came before the host was installed.
  ASSERT_EQ(host->calls().size(), 4u);
  EXPECT_EQ(host->Methods(), (std::vector<std::string>{"vibrate", "vibrate", "vibrate", "cancel"}));
  EXPECT_EQ(host->calls()[1].args, (std::vector<std::string>{"250"}));
  // Arguments reach the host as text, with the pattern joined by commas into a single string.
  EXPECT_EQ(host->calls()[2].args, (std::vector<std::string>{"0,100,50,100", "-1"}));
  EXPECT_TRUE(VibrationUtils::HasVibrator());
}

TEST(VectorUtilsTest, DistanceAndUnclampedLerp) {
  eng::Vector3 a{1, 2, 3}, b{4, 6, 3}, out;
  EXPECT_FLOAT_EQ(Vector3Utils::FastDistance(a, b), 5);
  // A factor of 2 goes past b: 1 + 3 * 2 = 7 and 2 + 4 * 2 = 10.
  Vector3Utils::FastLerp(a, b, 2, out);
  EXPECT_EQ(out, (eng::Vector3{7, 10, 3}));
  EXPECT_EQ(Vector3Utils::ZeroP35, (eng::Vector3{0.35f, 0.35f, 1}));
  EXPECT_EQ(Vector3Utils::P360, (eng::Vector3{0, 0, 360}));
}

class Table : public DataAsset {};
class Other : public DataAsset {};

TEST(RuntimeAssetUtilsTest, FindsRegisteredAssetsByPathAndType) {
  auto table = std::make_shared<Table>();
  DataAssets::Register("Config/Table", table);
  DataAssets::Register("Config/Other", std::make_shared<Other>());
  // Starts with the same letters as the Config folder but does not lie inside it, so the folder
  // query below must leave it out.
  DataAssets::Register("Configs", std::make_shared<Table>());
  EXPECT_EQ(RuntimeAssetUtils::GetDataAssetFromResources<Table>("Config/Table"), table);
  EXPECT_EQ(RuntimeAssetUtils::GetDataAssetFromResources<Table>("Config/Other"), nullptr);
  auto all = RuntimeAssetUtils::GetDataAssetsFromResources("Config");
  EXPECT_EQ(all.size(), 2u);
  eng::LogCapture log;
  auto typed = RuntimeAssetUtils::GetDataAssetArray<Table>(all);
  ASSERT_TRUE(typed.has_value());
  // The result keeps the input length: the asset of the wrong type costs a log line, not a slot.
  EXPECT_EQ(typed->size(), 2u);
  EXPECT_EQ(log.lines().size(), 1u);  // Other is not a Table
  // An empty input gives no array at all, as opposed to an empty one.
  EXPECT_FALSE(RuntimeAssetUtils::GetDataAssetArray<Table>({}).has_value());
  DataAssets::Clear();
  PairIntLong p(3, 1LL << 40);
  // 2 to the 40th does not fit in 32 bits, so this would fail if the second member were narrower.
  EXPECT_EQ(p.Value, 1LL << 40);
}

}  // namespace
