// The presenters and loaders live on a Qt main thread with the image plugins loaded: every
// test runs inside one QGuiApplication (offscreen unless QT_QPA_PLATFORM says otherwise).
#include <QGuiApplication>

#include <gtest/gtest.h>

#include "QuillmereDevices/MetadataLibraries.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  Quillmere::initializeMetadataLibraries();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
