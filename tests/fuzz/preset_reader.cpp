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

PresetResult<PresetForm> checkedReading(const QByteArray& bytes)
{
    const PresetResult<PresetForm> reading = ReadPresetDocument(bytes);
    FUZZ_CHECK(reading.ok() == reading.message().isEmpty(), reading.message());
    if (!reading)
        return reading;

    const QByteArray written = PresetDocument(*reading);
    const PresetResult<PresetForm> again = ReadPresetDocument(written);
    FUZZ_CHECK(again.ok(), again.message());
    FUZZ_CHECK(*again == *reading,
               QStringLiteral("read: %1\nread again: %2").arg(describe(*reading), describe(*again)));
    FUZZ_CHECK(PresetDocument(*again) == written, describe(*again));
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
    const PresetResult<QByteArray> content = ReadPresetFile(path);
    if (bytes.size() > PresetFileLimit) {
        FUZZ_CHECK(!content && !content.message().isEmpty(), content.message());
        return;
    }
    FUZZ_CHECK(content.ok(), content.message());
    FUZZ_CHECK(*content == bytes, QStringLiteral("%1 bytes read").arg(content->size()));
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
void checkNearTheLimit(const QByteArray& bytes, const PresetResult<PresetForm>& unpadded, quint32 hash)
{
    const qint64 size = PresetFileLimit - 1 + qint64(hash % 3);
    const QString path = scratchFile("padded.vlm");
    writeFile(path, bytes, size);
    const PresetResult<QByteArray> content = ReadPresetFile(path);
    if (size > PresetFileLimit) {
        FUZZ_CHECK(!content, QStringLiteral("%1 bytes read").arg(content->size()));
        FUZZ_CHECK(content.message() == QStringLiteral("the file is larger than 16 MiB, too large for a preset"),
                   content.message());
        return;
    }
    FUZZ_CHECK(content.ok(), content.message());
    FUZZ_CHECK(content->size() == size && content->startsWith(bytes),
               QStringLiteral("%1 bytes read").arg(content->size()));

    const PresetResult<PresetForm> padded = checkedReading(*content);
    FUZZ_CHECK(padded.ok() == unpadded.ok(), padded.message() + unpadded.message());
    if (padded)
        FUZZ_CHECK(*padded == *unpadded, describe(*padded));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PresetResult<PresetForm> reading = checkedReading(bytes);
    checkFile(bytes);
    const quint32 hash = fingerprint(bytes);
    if (hash % 4096 == 0 && bytes.size() < PresetFileLimit - 1)
        checkNearTheLimit(bytes, reading, hash / 4096);
    return 0;
}
