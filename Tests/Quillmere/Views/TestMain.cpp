// The window's tests run under one QApplication (offscreen unless told otherwise), with the
// application's control style and the window's QML module linked in.
#include <QtQml/qqmlextensionplugin.h>
#include <QApplication>
#include <QQuickStyle>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Quillmere_ViewsPlugin)

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QQuickStyle::setStyle(QStringLiteral("Fusion"));
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
