#include "app/MainMenuBar.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace {

QPointer<MainMenuBar> sharedBar;

// The Edit entries act on the text field that has the keyboard focus, in
// every kind of field alike: a line edit, a combo box (through its edit
// field), a plain or a rich text area. With no text field focused they do
// nothing. The entries that change the text (Undo, Cut, Paste, Delete) leave
// a read-only field as it is; Copy and Select All work in any field.
enum class Changes { Text, Nothing };

template <typename Edit>
void applyToFocusedText(Changes changes, Edit edit)
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* combo = qobject_cast<QComboBox*>(focus); combo && combo->lineEdit())
        focus = combo->lineEdit();
    auto act = [&](auto* field) {
        if (changes == Changes::Nothing || !field->isReadOnly())
            edit(field);
    };
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        act(line);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        act(plain);
    else if (auto* rich = qobject_cast<QTextEdit*>(focus))
        act(rich);
}

// Delete removes the selection and nothing else: with nothing selected it
// leaves the text as it is (a line edit's own del() would take the next
// character).
void deleteSelection(QLineEdit* field)
{
    if (field->hasSelectedText())
        field->del();
}

template <typename TextArea>
void deleteSelection(TextArea* area)
{
    QTextCursor cursor = area->textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        area->setTextCursor(cursor);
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
        {"EditUndo", "&Undo", "Ctrl+Z",
         [] { applyToFocusedText(Changes::Text, [](auto* e) { e->undo(); }); }},
        {"EditSeparator1", "-", "", nullptr},
        {"EditCut", "Cu&t", "Ctrl+X",
         [] { applyToFocusedText(Changes::Text, [](auto* e) { e->cut(); }); }},
        {"EditCopy", "&Copy", "Ctrl+C",
         [] { applyToFocusedText(Changes::Nothing, [](auto* e) { e->copy(); }); }},
        {"EditPaste", "&Paste", "Ctrl+V",
         [] { applyToFocusedText(Changes::Text, [](auto* e) { e->paste(); }); }},
        {"EditClear", "&Delete", "",
         [] { applyToFocusedText(Changes::Text, [](auto* e) { deleteSelection(e); }); }},
        {"EditSeparator2", "-", "", nullptr},
        {"EditSelectAll", "Select &All", "Ctrl+A",
         [] { applyToFocusedText(Changes::Nothing, [](auto* e) { e->selectAll(); }); }},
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
