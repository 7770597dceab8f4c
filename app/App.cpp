/*
 * Builds the application object from the shipped version data and keeps a guarded pointer to the
 * shared menu bar.
 */
#include "app/App.h"

#include "app/MainMenuBar.h"

const App::VersionData& App::ShippedVersion()
{
    // Built on the first call and returned by reference for the rest of the run.
    static const VersionData version{
        1, 0, 0, 0, Stage::Final,
        QStringLiteral("Velk Software"),
        QStringLiteral("1.0.0.0"),
        QString(),
    };
    return version;
}

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_version(ShippedVersion())
{
    setApplicationName(QStringLiteral("Velk Mimora"));
    setApplicationVersion(m_version.shortVersion);
    setOrganizationName(m_version.longVersion);
}

App* App::instance()
{
    // Gives nullptr when no application object exists or when it is not an App.
    return qobject_cast<App*>(QCoreApplication::instance());
}

void App::setMainMenuBar(MainMenuBar* bar)
{
    // The QPointer makes mainMenuBar() give nullptr once the bar is destroyed.
    m_menuBar = bar;
}

MainMenuBar* App::mainMenuBar() const
{
    return m_menuBar;
}
