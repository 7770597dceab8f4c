// Any bytes as the content of a preset file.
//
// The document reader gives a form or a reason, never both and never
// neither; a form it gives, written as a preset document, reads back as the
// same form and is written the same again. It agrees with a second reading
// made here from RFC 8259 alone (StrictJson.h) and the rules of a preset: it
// takes exactly the texts that are JSON and hold a preset, gives the same
// form for them, and tells the offset of the fault in every text that is not
// JSON. The file reader hands over exactly the bytes of a file of at most
// 16 MiB and refuses a larger one. Now and then (one input in 4096, chosen
// by the input's own bytes, so a run repeats) the input is padded with
// blanks to a size around the limit.

#include "FuzzCheck.h"
#include "StrictJson.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace {

QString describe(const PresetForm& form)
{
    return QString::fromUtf8(PresetDocument(form));
}

using namespace StrictJson;

const QStringList Captions = {"Spectacles", "Sunglasses", "Earrings", "Necklace", "Bracelet", "Ring", "Watch",
                              "Backpack", "Belt", "Gloves", "Scarf", "Piercings", "Headphones", "Mask"};
const AccessoryMatcher Boxes(Captions);

// What the rules of a preset make of a text that the second reader took: the
// form, or the member (or "" for the top level) that breaks a rule.
struct Expected
{
    std::optional<PresetForm> form;
    QString badMember;
};

Expected expectedOf(const Items& items)
{
    if (items.front().kind != int(Kind::Object))
        return {std::nullopt, QString()};
    // The members the form reads; a name occurs once, or the text was refused.
    std::optional<std::size_t> values[Fields::Count + 2];
    std::size_t at = 1;
    for (qsizetype member = 0; member < items.front().size; ++member) {
        const QString name = fromGeneralizedUtf8(items[at].text);
        ++at;
        for (const Fields::Field& field : Fields::All()) {
            if (name == QLatin1String(field.presetMember))
                values[field.index()] = at;
        }
        if (name == QLatin1String("accessoriesCustom"))
            values[Fields::Count] = at;
        if (name == QLatin1String("accessories"))
            values[Fields::Count + 1] = at;
        at = after(items, at);
    }
    const auto isText = [](const Item& item) {
        return item.kind != int(Kind::Array) && item.kind != int(Kind::Object);
    };
    const auto textOf = [](const Item& item) {
        return item.kind == int(Kind::Null) ? QString() : fromGeneralizedUtf8(item.text);
    };

    PresetForm form;
    for (int i = 0; i <= Fields::Count; ++i) {
        if (!values[i])
            continue;
        const Item& item = items[*values[i]];
        const QString member = i < Fields::Count ? QLatin1String(Fields::All()[i].presetMember)
                                                 : QStringLiteral("accessoriesCustom");
        if (!isText(item))
            return {std::nullopt, member};
        (i < Fields::Count ? form.combos[i] : form.accessoriesCustom) = textOf(item);
    }
    if (const std::optional<std::size_t> list = values[Fields::Count + 1]) {
        const Item& item = items[*list];
        if (item.kind == int(Kind::Array)) {
            // A name checks the first box whose trimmed caption equals the
            // trimmed name in lower case; the first name of each box is kept.
            QSet<int> taken;
            std::size_t entry = *list + 1;
            for (qsizetype i = 0; i < item.size; ++i, entry = after(items, entry)) {
                if (!isText(items[entry]))
                    return {std::nullopt, QStringLiteral("accessories")};
                if (items[entry].kind == int(Kind::Null))
                    continue;
                const QString name = textOf(items[entry]);
                const QString wanted = name.trimmed().toLower();
                for (int box = 0; box < Captions.size() && !wanted.isEmpty(); ++box) {
                    if (Captions[box].trimmed().toLower() == wanted) {
                        if (!taken.contains(box))
                            form.accessories << name;
                        taken.insert(box);
                        break;
                    }
                }
            }
        } else if (item.kind != int(Kind::Null) && !(item.kind == int(Kind::Object) && item.size == 0)) {
            return {std::nullopt, QStringLiteral("accessories")};
        }
    }
    return {form, QString()};
}

// The reader against the second one: the same verdict, the offset of the
// fault in the message, the same form.
void checkAgainstStrictReading(const QByteArray& bytes, const PresetResult<PresetForm>& reading)
{
    const Verdict strict = StrictReader(std::string_view(bytes.constData(), std::size_t(bytes.size()))).read();
    const QString message = reading.message();
    const QString offset = QString::number(strict.offset);
    switch (strict.kind) {
    case ErrorKind::None:
        break;
    case ErrorKind::Syntax:
    case ErrorKind::Limit:
        FUZZ_CHECK(message.endsWith(QStringLiteral(" at offset ") + offset), message + QStringLiteral(" / ") + offset);
        return;
    case ErrorKind::RepeatedName:
        FUZZ_CHECK(message.endsWith(QStringLiteral(" at offset ") + offset + QLatin1Char(')')),
                   message + QStringLiteral(" / ") + offset);
        return;
    case ErrorKind::NotUtf8:
        FUZZ_CHECK(message == QStringLiteral("the file is not valid UTF-8 text (at offset %1)").arg(offset), message);
        return;
    case ErrorKind::Utf16:
    case ErrorKind::Utf32:
        FUZZ_CHECK(message.startsWith(strict.kind == ErrorKind::Utf16 ? QStringLiteral("the file is UTF-16 text")
                                                                      : QStringLiteral("the file is UTF-32 text")),
                   message);
        return;
    case ErrorKind::Empty:
        FUZZ_CHECK(message == QStringLiteral("the file is empty"), message);
        return;
    case ErrorKind::OnlyWhiteSpace:
        FUZZ_CHECK(message == QStringLiteral("the file holds only white space"), message);
        return;
    case ErrorKind::NotText:
        FUZZ_CHECK(message.startsWith(QStringLiteral("the file is not JSON text: ")), message);
        return;
    }

    const Expected expected = expectedOf(strict.items);
    if (!expected.form) {
        FUZZ_CHECK(!reading.ok(), QStringLiteral("taken, though \"%1\" breaks a rule").arg(expected.badMember));
        const QString named = expected.badMember.isEmpty() ? QStringLiteral("the preset is not a JSON object")
                                                           : QLatin1Char('"') + expected.badMember + QLatin1Char('"');
        FUZZ_CHECK(message.contains(named), message + QStringLiteral(" / ") + named);
        return;
    }
    FUZZ_CHECK(reading.ok(), message);
    FUZZ_CHECK(*reading == *expected.form,
               QStringLiteral("read: %1\nexpected: %2").arg(describe(*reading), describe(*expected.form)));
}

PresetResult<PresetForm> checkedReading(const QByteArray& bytes)
{
    const PresetResult<PresetForm> reading = ReadPresetDocument(bytes, Boxes);
    FUZZ_CHECK(reading.ok() == reading.message().isEmpty(), reading.message());
    checkAgainstStrictReading(bytes, reading);
    if (!reading)
        return reading;

    const QByteArray written = PresetDocument(*reading);
    const PresetResult<PresetForm> again = ReadPresetDocument(written, Boxes);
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
