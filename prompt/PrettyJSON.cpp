// The JSON re-indenter: one pass over the characters of a compact JSON text,
// one member or element per line, two blanks of indent per level.
//
// It is no parser: it decides what each character gives from that character
// and three flags alone, never refuses a text and re-lays anything, JSON or
// not, by the same rules.

#include "app/LineEnding.h"
#include "form/winMain.h"

#include <algorithm>

QString winMain::PrettyJSON(const QString& json)
{
    if (json.trimmed().isEmpty())
        return QString();

    bool insideString = false;
    bool escaped = false;
    qint64 level = 0;
    // The pieces go straight into the result, in order: the same text as
    // joining them at the end, without a list as long as the input.
    QString pieces;
    pieces.reserve(json.size() + json.size() / 2);

    // Copies c as it stands; inside a string a backslash escapes the next
    // character, whatever it is.
    const auto ordinary = [&](QChar c) {
        pieces += c;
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
            pieces += c;
            pieces += LineEnding;
            pieces += RepeatSpace(2 * level + 2);
            ++level;
            break;
        case '}':
        case ']':
            level = std::max<qint64>(0, level - 1);
            pieces += LineEnding;
            pieces += RepeatSpace(2 * level);
            pieces += c;
            break;
        case ',':
            pieces += c;
            pieces += LineEnding;
            pieces += RepeatSpace(2 * level);
            break;
        case ':':
            pieces += QLatin1String(": ");
            break;
        case ' ':
        case '\t':
            break;
        default:
            ordinary(c);
            break;
        }
    }
    return pieces;
}

QString winMain::RepeatSpace(qint64 count)
{
    if (count <= 0)
        return QString();
    return QString(qsizetype(count), QLatin1Char(' '));
}
