#pragma once

#include <QList>
#include <QString>

// A declared file type. Qt has no file-type registry of its own: a declared
// type serves as the filter of the file dialogs (see nameFilter()).
struct FileType
{
    QString name;
    QString extensions;     // with the leading dot
    QString typeCode;       // four-character code, or empty
    QString creatorCode;    // four-character code, or empty
    QString mimeType;
    bool imported = false;
    QString conformance;    // identifiers separated by ", "
    QString uniformTypeIdentifier;

    // The filter of a file dialog, "Settings (*.vlm)".
    QString nameFilter() const;
};

// The program's declared file types.
namespace FileTypeGroup1 {

// Declares Settings and Text. Start-up calls it once, before the application
// object exists; a second call changes nothing.
void Initialize();

// The preset file type, or nullptr before Initialize().
const FileType* Settings();
// The plain-text file type, or nullptr before Initialize().
const FileType* Text();
// Every declared type, Settings first.
const QList<const FileType*>& pAllFileTypes();

} // namespace FileTypeGroup1
