#pragma once

#include <QByteArray>

// Arrays and objects in turn, `depth` of them, around one 0:
// NestedJson(3) is [{"a":[0]}]. The reader's test and its benchmark build
// their deepest texts from it.
inline QByteArray NestedJson(int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += i % 2 == 0 ? "[" : "{\"a\":";
    text += '0';
    for (int i = depth - 1; i >= 0; --i)
        text += i % 2 == 0 ? "]" : "}";
    return text;
}
