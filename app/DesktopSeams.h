#pragma once

#include <QString>

class QUrl;
class QWidget;

// What the program asks of the desktop that a test cannot do headless: the
// modal file dialogs, the modal message box and opening a web address.
// Qt's real calls are the default; a test installs a double with setSeams().
namespace Desktop {

struct FileRequest
{
    QString title;
    QString folder;
    QString suggestedName;   // save dialog only
    QString nameFilter;      // "Settings (*.vlm)"
    QString defaultSuffix;   // added to a name typed without one (save dialog)
};

class Seams
{
public:
    virtual ~Seams() = default;

    // Modal save dialog; the chosen path, or an empty text when cancelled.
    virtual QString saveFileName(QWidget* parent, const FileRequest& request);
    // Modal open dialog; the chosen path, or an empty text when cancelled.
    virtual QString openFileName(QWidget* parent, const FileRequest& request);
    // Modal message box with one text.
    virtual void showMessage(QWidget* parent, const QString& text);
    // Opens a web address in the user's browser.
    virtual bool openUrl(const QUrl& url);
};

Seams& seams();
// Installs a replacement (tests); nullptr restores Qt's calls. Not owned.
void setSeams(Seams* replacement);

// The user's Documents folder, or the home folder when there is none.
QString documentsFolder();

} // namespace Desktop
