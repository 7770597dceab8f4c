#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The program's only menu bar: File, Edit and Help. One shared instance,
// built on the first call of instance() and carried by the application object
// and the main window.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT

public:
    static MainMenuBar* instance();

    // The top menu or entry of the given object name, or nullptr.
    QMenu* menuNamed(const QString& name) const;
    QAction* entryNamed(const QString& name) const;

private:
    MainMenuBar();

    void Untitled0();
    void Untitled1();
    void Untitled2();

    QMenu* addTopMenu(const char* name, const QString& caption);
    QAction* addEntry(const char* menuName, const char* name, const QString& caption,
                      const QString& shortcut = QString());
};
