// The asset tests need a GUI application for fonts; without a display they use the offscreen platform.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "window/art/images.h"

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  pirunamo::assets::init();
  return RUN_ALL_TESTS();
}
