#pragma once

#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/StartUp.h"

#include <QTest>

#include <iterator>

// Starts a test executable the way the program starts: file types declared,
// the application object with its version data, the shared menu bar and
// the program's icon.
#define VELK_TEST_MAIN(TestObject)                                  \
    int main(int argc, char** argv)                                 \
    {                                                               \
        FileTypeGroup1::Initialize();                               \
        App app(argc, argv);                                        \
        SetUpApplication(app);                                      \
        SetApplicationIcon(app);                                    \
        TestObject test;                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                  \
        return QTest::qExec(&test, argc, argv);                     \
    }

// A table column "row": the index of each entry of `roster`, the row named
// after the entry's `name`.
template <typename Roster>
void AddRosterRows(const Roster& roster)
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(roster)); ++i)
        QTest::newRow(roster[i].name) << i;
}
