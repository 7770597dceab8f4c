// The built program in a real window, driven from outside as a person would.

#include "XSession.h"

#include <QDir>
#include <QTest>

namespace {

const QString MainTitle = QStringLiteral("Velk Mimora");

} // namespace

class EndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        session = std::make_unique<XSession>();
        QString reason;
        QVERIFY2(session->start(&reason), qPrintable(reason));
        QVERIFY(session->startProgram(QStringLiteral(VELK_EXECUTABLE)));
        const QStringList found = session->waitForWindows(MainTitle);
        QVERIFY2(!found.isEmpty(), "the main window does not appear");
        mainWindow = found.first();
        // The content area is 760 high; the menu bar stands above it.
        menuBar = session->geometry(mainWindow).height() - 760;
    }

    void cleanup()
    {
        const QString name = QString::fromLatin1(QTest::currentTestFunction());
        session->screenshot().save(QDir(QCoreApplication::applicationDirPath())
                                       .filePath(QStringLiteral("e2e-%1.png").arg(name)));
        session.reset();
    }

    void startUpShowsTheMainWindow()
    {
        QCOMPARE(session->windows(MainTitle).size(), 1);
        const QRect window = session->geometry(mainWindow);
        QVERIFY2(menuBar >= 10 && menuBar <= 60, qPrintable(QString::number(menuBar)));
        QVERIFY2(window.width() == 960 || window.width() == 1100, qPrintable(QString::number(window.width())));
    }

    void fileExitQuitsWithZero()
    {
        session->xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
        session->key(QStringLiteral("alt+f"));
        session->key(QStringLiteral("x"));
        QCOMPARE(session->waitForExit(), 0);
    }

    void closingTheMainWindowQuitsWithZero()
    {
        session->xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
        session->key(QStringLiteral("alt+F4"));
        QCOMPARE(session->waitForExit(), 0);
    }

private:
    std::unique_ptr<XSession> session;
    QString mainWindow;
    int menuBar = 0;
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
