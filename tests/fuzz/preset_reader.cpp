// Any bytes as the content of a preset file.
//
// The document reader gives a form or a reason, never both and never
// neither; a form it gives, written as a preset document, reads back as the
// same form and is written the same again. The file reader hands over
// exactly the bytes of a file of at most 16 MiB and refuses a larger one.
// Now and then (one input in 4096, chosen by the input's own bytes, so a run
// repeats) the input is padded with blanks to a size around the limit.

#include "FuzzCheck.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

QString describe(const PresetForm& form)
{
    return QString::fromUtf8(PresetDocument(form));
}

PresetReading checkedReading(const QByteArray& bytes)
{
    const PresetReading reading = ReadPresetDocument(bytes);
    FUZZ_CHECK(reading.form.has_value() == reading.error.isEmpty(), reading.error);
    if (!reading.form)
        return reading;

    const QByteArray written = PresetDocument(*reading.form);
    const PresetReading again = ReadPresetDocument(written);
    FUZZ_CHECK(again.form.has_value(), again.error);
    FUZZ_CHECK(*again.form == *reading.form,
               QStringLiteral("read: %1\nread again: %2").arg(describe(*reading.form), describe(*again.form)));
    FUZZ_CHECK(PresetDocument(*again.form) == written, describe(*again.form));
    return reading;
}

// A folder of this process's own for the files it writes.
QString scratchFile(const char* name)
{
    static QTemporaryDir dir;
    FUZZ_CHECK(dir.isValid(), dir.errorString());
    return dir.filePath(QLatin1String(name));
}

// Writes `bytes` followed by blanks up to `size` bytes in all.
void writeFile(const QString& path, const QByteArray& bytes, qint64 size)
{
    static const QByteArray blanks(1 << 20, ' ');
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), file.errorString());
    FUZZ_CHECK(file.write(bytes) == bytes.size(), file.errorString());
    for (qint64 left = size - bytes.size(); left > 0; left -= blanks.size()) {
        const qint64 n = std::min<qint64>(left, blanks.size());
        FUZZ_CHECK(file.write(blanks.constData(), n) == n, file.errorString());
    }
}

void checkFile(const QByteArray& bytes)
{
    const QString path = scratchFile("input.vlm");
    writeFile(path, bytes, bytes.size());
    const PresetFileContent content = ReadPresetFile(path);
    if (bytes.size() > PresetFileLimit) {
        FUZZ_CHECK(!content.bytes && !content.error.isEmpty(), content.error);
        return;
    }
    FUZZ_CHECK(content.bytes.has_value(), content.error);
    FUZZ_CHECK(*content.bytes == bytes, QStringLiteral("%1 bytes read").arg(content.bytes->size()));
}

// FNV-1a: picks the inputs that are padded, and the size, from their bytes.
quint32 fingerprint(const QByteArray& bytes)
{
    quint32 hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ quint8(c)) * 16777619u;
    return hash;
}

// The input followed by blanks: one byte under the limit, at it or over it.
// Blanks after a document change nothing of what it reads as.
void checkNearTheLimit(const QByteArray& bytes, const PresetReading& unpadded, quint32 hash)
{
    const qint64 size = PresetFileLimit - 1 + qint64(hash % 3);
    const QString path = scratchFile("padded.vlm");
    writeFile(path, bytes, size);
    const PresetFileContent content = ReadPresetFile(path);
    if (size > PresetFileLimit) {
        FUZZ_CHECK(!content.bytes, QStringLiteral("%1 bytes read").arg(content.bytes->size()));
        FUZZ_CHECK(content.error == QStringLiteral("the file is larger than 16 MiB, too large for a preset"),
                   content.error);
        return;
    }
    FUZZ_CHECK(content.bytes.has_value(), content.error);
    FUZZ_CHECK(content.bytes->size() == size && content.bytes->startsWith(bytes),
               QStringLiteral("%1 bytes read").arg(content.bytes->size()));

    const PresetReading padded = checkedReading(*content.bytes);
    FUZZ_CHECK(padded.form.has_value() == unpadded.form.has_value(), padded.error + unpadded.error);
    if (padded.form)
        FUZZ_CHECK(*padded.form == *unpadded.form, describe(*padded.form));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PresetReading reading = checkedReading(bytes);
    checkFile(bytes);
    const quint32 hash = fingerprint(bytes);
    if (hash % 4096 == 0 && bytes.size() < PresetFileLimit - 1)
        checkNearTheLimit(bytes, reading, hash / 4096);
    return 0;
}
