// Any text through the JSON re-indenter.
//
// It re-lays any text without refusing it, and gives "" exactly for a blank
// one. When the input is valid JSON, it is written compact by Qt's writer,
// as the program's writers write the prompt JSON; the indented text of that
// compact text parses to the same value.

#include "FuzzCheck.h"
#include "prompt/PrettyJSON.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const QString indented = Prompt::PrettyJSON(text);
    FUZZ_CHECK(indented.isEmpty() == text.trimmed().isEmpty(), indented);

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return 0;
    const QByteArray compact = document.toJson(QJsonDocument::Compact);
    const QJsonDocument written = QJsonDocument::fromJson(compact, &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError, QString::fromUtf8(compact));

    const QString relaid = Prompt::PrettyJSON(QString::fromUtf8(compact));
    const QJsonDocument reread = QJsonDocument::fromJson(relaid.toUtf8(), &error);
    FUZZ_CHECK(error.error == QJsonParseError::NoError,
               QStringLiteral("%1 at offset %2 of\n%3").arg(error.errorString()).arg(error.offset).arg(relaid));
    FUZZ_CHECK(reread == written, QStringLiteral("compact:\n%1\nindented:\n%2").arg(QString::fromUtf8(compact), relaid));
    return 0;
}
