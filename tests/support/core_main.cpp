// Main of the logic tests: a QGuiApplication on the offscreen platform (the
// rich-text codec needs fonts and images), then GoogleTest. No widget is linked.
#include <QGuiApplication>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QGuiApplication::setApplicationName(QStringLiteral("Orvalis"));
  QGuiApplication::setOrganizationName(QStringLiteral("Orvalis"));
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
