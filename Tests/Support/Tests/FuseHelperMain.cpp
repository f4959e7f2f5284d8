// The test program's entry: a helper role when one is asked for, the tests otherwise.
#include <gtest/gtest.h>

#include "FuseHelperProcess.h"

int main(int argc, char** argv) {
  if (const int code = TestSupport::runFuseHelperRole(argc, argv); code >= 0) return code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
