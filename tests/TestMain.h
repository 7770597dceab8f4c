#pragma once

#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/MainMenuBar.h"

#include <QTest>

// Starts a test executable the way the program starts: file types declared,
// the application object with its version data and the shared menu bar.
#define VELK_TEST_MAIN(TestObject)                                  \
    int main(int argc, char** argv)                                 \
    {                                                               \
        FileTypeGroup1::Initialize();                               \
        App app(argc, argv);                                        \
        app.setMainMenuBar(MainMenuBar::instance());                \
        TestObject test;                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                  \
        return QTest::qExec(&test, argc, argv);                     \
    }
