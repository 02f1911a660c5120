/*
 * Registers the stock sprites and checks two things: that the listed names are there, and that
 * each registered sprite, listed or not, bakes to a valid texture with enough paint on it. A log
 * capture made first spans both parts, so a line logged along the way fails the test at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/palette.h"
#include "content/art/stock.h"
#include "engine/core/debug.h"
#include "engine/render/sprite.h"

namespace {

TEST(StockArt, TheGameSetIsThereAndEveryPictureDrawsSomething) {
  eng::LogCapture log;
  art::RegisterStockSprites();
  std::vector<std::string> needed{"face_alive", "face_dead", "enemy_head", "hostage_head", "hostage_head_dead",
                                  "box_wood",   "box_metal", "crate",      "wall_brick",   "wall_concrete",
                                  "ground",     "bomb",      "gun",        "bazooka",      "grenade",
                                  "rocket",     "bullet",    "sky",        "star",         "coin"};
  for (int i = 0; i < art::kSkinCount; ++i)
    for (const char* part : {"_head", "_body", "_arm", "_leg"}) needed.push_back("skin" + std::to_string(i) + part);
  for (const auto& n : needed) EXPECT_TRUE(eng::Sprites::Has(n)) << n;

  for (const auto& name : eng::Sprites::Names()) {
    SCOPED_TRACE(name);
    eng::Sprite s = eng::Sprites::Get(name);
    const eng::Sprite::Baked& b = s.BakedFor(s.size(), 20);
    ASSERT_TRUE(b.texture.valid());
    int seen = 0, total = b.texture.width() * b.texture.height();
    for (int i = 0; i < total; ++i) seen += (b.texture.pixels()[i] >> 24) > 128;
    // Pixels count from opacity 129 of 255 up. The division rounds down and the test is strict, so
    // 400 pixels need 21.
    EXPECT_GT(seen, total / 20);  // at least a twentieth of the box is painted
  }
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
