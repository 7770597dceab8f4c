#pragma once

#include <QString>

// The JSON re-indenter: one pass over the characters of a compact JSON text,
// one member or element per line, two blanks of indent per level, the
// program's line ending between lines.
namespace Prompt {

// The text re-laid; "" for a blank one. It is no parser: it never refuses a
// text and re-lays anything, JSON or not, by the same rules.
QString PrettyJSON(const QString& json);

// `count` blanks; "" for 0 or less.
QString RepeatSpace(qint64 count);

} // namespace Prompt
