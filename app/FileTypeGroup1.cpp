/*
 * Builds the program's two declared file types once and keeps them for the rest of the process,
 * and turns a type's extensions into a file dialog filter. Initialize() must run before
 * Settings(), Text() or pAllFileTypes() give anything but nullptr or an empty list.
 */
#include "app/FileTypeGroup1.h"

#include <QStringList>

#include <memory>

QString FileType::nameFilter() const
{
    QStringList patterns;
    // Empty pieces are skipped and each piece is trimmed, so ".vlm; .txt" gives "*.vlm *.txt".
    for (const QString& ext : extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        patterns << QLatin1Char('*') + ext.trimmed();
    return name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace FileTypeGroup1 {
namespace {

std::unique_ptr<FileType> settingsType;
std::unique_ptr<FileType> textType;
// Borrowed pointers into the two unique_ptrs above, in the order Initialize() appends them.
QList<const FileType*> allTypes;

} // namespace

void Initialize()
{
    // A second call returns here, so the types are not built again and allTypes does not get
    // duplicate entries.
    if (settingsType)
        return;

    settingsType = std::make_unique<FileType>(FileType{
        QStringLiteral("Settings"),
        QStringLiteral(".vlm"),
        QString(),
        QString(),
        QString(),
        true,
        QString(),
        QStringLiteral("example.velksoftware.velkmimora.settings"),
    });
    allTypes.append(settingsType.get());

    textType = std::make_unique<FileType>(FileType{
        QStringLiteral("text/plain"),
        QStringLiteral(".txt"),
        QStringLiteral("TEXT"),
        QString(),
        QString(),
        true,
        QStringLiteral("public.data, public.content"),
        QStringLiteral("public.text"),
    });
    allTypes.append(textType.get());
}

const FileType* Settings()
{
    return settingsType.get();
}

const FileType* Text()
{
    return textType.get();
}

const QList<const FileType*>& pAllFileTypes()
{
    return allTypes;
}

} // namespace FileTypeGroup1
