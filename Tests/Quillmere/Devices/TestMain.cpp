// The metadata libraries are set up once on the main thread, as the application does at
// start-up. A clip written into a pipe whose reader gave up must fail the write, not end the
// test program, so SIGPIPE is ignored.
#include <gtest/gtest.h>

#include <csignal>

#include "QuillmereDevices/MetadataLibraries.h"

int main(int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  Quillmere::initializeMetadataLibraries();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
