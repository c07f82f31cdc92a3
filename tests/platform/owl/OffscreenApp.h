// One offscreen Qt application for all the suites of a test program, started by the first.
#pragma once

#include <QGuiApplication>

#include <cstdlib>

namespace mirelo::owl::testing {

inline void StartOffscreenApplication() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "owl_qt_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) static QGuiApplication app(argc, argv);
}

} // namespace mirelo::owl::testing
