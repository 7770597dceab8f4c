#include "prompt/PrettyJSON.h"

#include "app/LineEnding.h"

#include <algorithm>

namespace Prompt {

// What each character gives is decided from that character and three flags
// alone.
QString PrettyJSON(const QString& json)
{
    if (json.trimmed().isEmpty())
        return QString();

    bool insideString = false;
    bool escaped = false;
    qint64 level = 0;
    QString result;
    result.reserve(json.size() + json.size() / 2);

    // Copies c as it stands; inside a string a backslash escapes the next
    // character, whatever it is.
    const auto ordinary = [&](QChar c) {
        result += c;
        if (escaped)
            escaped = false;
        else
            escaped = c == QLatin1Char('\\');
    };

    // Only ASCII characters are tested; everything else (halves of surrogate
    // pairs included) is copied unchanged.
    for (const QChar c : json) {
        if (!escaped && c == QLatin1Char('"'))
            insideString = !insideString;
        if (insideString) {
            ordinary(c);
            continue;
        }
        switch (c.unicode()) {
        case '{':
        case '[':
            result += c;
            result += LineEnding;
            result += RepeatSpace(2 * level + 2);
            ++level;
            break;
        case '}':
        case ']':
            level = std::max<qint64>(0, level - 1);
            result += LineEnding;
            result += RepeatSpace(2 * level);
            result += c;
            break;
        case ',':
            result += c;
            result += LineEnding;
            result += RepeatSpace(2 * level);
            break;
        case ':':
            result += QLatin1String(": ");
            break;
        case ' ':
        case '\t':
            break;
        default:
            ordinary(c);
            break;
        }
    }
    return result;
}

QString RepeatSpace(qint64 count)
{
    if (count <= 0)
        return QString();
    return QString(qsizetype(count), QLatin1Char(' '));
}

} // namespace Prompt
