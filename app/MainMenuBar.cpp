#include "app/MainMenuBar.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <type_traits>

namespace {

QPointer<MainMenuBar> sharedBar;

// The Edit entries act on the text control that has the keyboard focus (a
// combo box acts through its edit field); with no text control focused they
// do nothing. QLineEdit, QPlainTextEdit and QTextEdit share the editing calls.
template <typename Edit>
void applyToFocusedText(Edit edit)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        edit(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        edit(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        edit(rich);
}

void deleteSelection(auto* edit)
{
    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(edit)>, QLineEdit>) {
        edit->del();
    } else if (!edit->isReadOnly()) {
        edit->textCursor().removeSelectedText();
    }
}

} // namespace

MainMenuBar* MainMenuBar::instance()
{
    if (!sharedBar)
        sharedBar = new MainMenuBar;
    return sharedBar;
}

MainMenuBar::MainMenuBar()
    : QMenuBar(nullptr)
{
    setObjectName(QStringLiteral("MainMenuBar"));
    Untitled0();
    Untitled1();
    Untitled2();
}

QMenu* MainMenuBar::menuNamed(const QString& name) const
{
    return findChild<QMenu*>(name, Qt::FindDirectChildrenOnly);
}

QAction* MainMenuBar::entryNamed(const QString& name) const
{
    for (QMenu* menu : findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (menu->objectName() == name)
            return menu->menuAction();
        for (QAction* action : menu->actions())
            if (action->objectName() == name)
                return action;
    }
    return nullptr;
}

QMenu* MainMenuBar::addTopMenu(const char* name, const QString& caption)
{
    auto* menu = new QMenu(caption, this);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    addMenu(menu);
    return menu;
}

QAction* MainMenuBar::addEntry(const char* menuName, const char* name, const QString& caption,
                               const QString& shortcut)
{
    QMenu* menu = menuNamed(QLatin1String(menuName));
    Q_ASSERT(menu);
    auto* action = new QAction(menu);
    action->setObjectName(QLatin1String(name));
    if (caption == QLatin1String("-")) {
        action->setSeparator(true);
    } else {
        action->setText(caption);
        if (!shortcut.isEmpty())
            action->setShortcut(QKeySequence(shortcut));
    }
    menu->addAction(action);
    return action;
}

void MainMenuBar::Untitled0()
{
    addTopMenu("FileMenu", QStringLiteral("&File"));
    QAction* quit = addEntry("FileMenu", "FileQuit", QStringLiteral("E&xit"));
    quit->setMenuRole(QAction::QuitRole);
    connect(quit, &QAction::triggered, qApp, [] { QCoreApplication::exit(0); });
}

void MainMenuBar::Untitled1()
{
    struct EditEntry
    {
        const char* name;
        const char* caption;
        const char* shortcut;
        void (*act)();
    };
    static const EditEntry entries[] = {
        {"EditUndo", "&Undo", "Ctrl+Z", [] { applyToFocusedText([](auto* e) { e->undo(); }); }},
        {"EditSeparator1", "-", "", nullptr},
        {"EditCut", "Cu&t", "Ctrl+X", [] { applyToFocusedText([](auto* e) { e->cut(); }); }},
        {"EditCopy", "&Copy", "Ctrl+C", [] { applyToFocusedText([](auto* e) { e->copy(); }); }},
        {"EditPaste", "&Paste", "Ctrl+V", [] { applyToFocusedText([](auto* e) { e->paste(); }); }},
        {"EditClear", "&Delete", "", [] { applyToFocusedText([](auto* e) { deleteSelection(e); }); }},
        {"EditSeparator2", "-", "", nullptr},
        {"EditSelectAll", "Select &All", "Ctrl+A",
         [] { applyToFocusedText([](auto* e) { e->selectAll(); }); }},
    };

    addTopMenu("EditMenu", QStringLiteral("&Edit"));
    for (const EditEntry& entry : entries) {
        QAction* action = addEntry("EditMenu", entry.name, QString::fromLatin1(entry.caption),
                                   QString::fromLatin1(entry.shortcut));
        if (entry.act)
            connect(action, &QAction::triggered, this, entry.act);
    }
}

void MainMenuBar::Untitled2()
{
    addTopMenu("HelpMenu", QStringLiteral("&Help"));
    addEntry("HelpMenu", "HelpAbout", QStringLiteral("About"));
    addEntry("HelpMenu", "HelpLicenseAgreement", QStringLiteral("License Agreement"));
}
