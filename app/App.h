#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>

class MainMenuBar;

// The program's application object: carries the version data and the one
// shared menu bar.
class App : public QApplication
{
    Q_OBJECT

public:
    enum class Stage { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

    struct VersionData
    {
        qint64 majorVersion = 0;
        qint64 minorVersion = 0;
        qint64 bugVersion = 0;
        qint64 nonReleaseVersion = 0;
        Stage stageCode = Stage::Development;
        QString longVersion;
        QString shortVersion;
        QString packageInfo;
    };

    // The version data the program ships with.
    static const VersionData& ShippedVersion();

    App(int& argc, char** argv);

    // The running application object, or nullptr before it exists.
    static App* instance();

    const VersionData& version() const { return m_version; }

    void setMainMenuBar(MainMenuBar* bar);
    MainMenuBar* mainMenuBar() const;

private:
    VersionData m_version;
    QPointer<MainMenuBar> m_menuBar;
};
