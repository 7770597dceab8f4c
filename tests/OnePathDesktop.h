#pragma once

#include "app/DesktopSeams.h"

#include <QStringList>

// The desktop for tests that save and load through the form: every file
// dialog answers with one path, the messages shown are kept, and no web
// address opens.
class OnePathDesktop : public Desktop::Seams
{
public:
    QString path;
    QStringList messages;

    QString saveFileName(QWidget*, const Desktop::FileRequest&) override { return path; }
    QString openFileName(QWidget*, const Desktop::FileRequest&) override { return path; }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    bool openUrl(const QUrl&) override { return false; }
};
