#include <gtest/gtest.h>

#include "engine/core/debug.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  eng::Debug::SetEchoToStderr(false);
  return RUN_ALL_TESTS();
}
