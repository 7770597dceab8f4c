#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <cstring>

// Member names of 8 * `blocks` bytes of UTF-8 that JSON takes as they are
// (no control characters, quotation marks or backslashes), that libstdc++'s
// std::hash<std::string_view> (64-bit _Hash_bytes) gives one and the same
// value, whatever its seed: the shape of a preset made to stall a table of
// names keyed with that hash. The reader's test and its benchmark use them.
//
// The hash takes the text in blocks of 8 bytes: h = (h ^ mix(block)) * m,
// with mix(b) = shift(b * m) * m, shift(v) = v ^ (v >> 47) and m odd. Each
// step can be undone, so for any block b there is a block b' with
// mix(b') = mix(b) ^ 2^63; and a difference in the top bit alone passes
// through "^ mix" and "* m" as it is. Each block of a name is one of such a
// pair, and names that take the second of a pair an even number of times
// end in the same h. `count` names, at most 2^(blocks - 1).
inline QList<QByteArray> CollidingNames(int count, int blocks = 18)
{
    constexpr std::uint64_t m = 0xc6a4a7935bd1e995ull;
    constexpr std::uint64_t top = std::uint64_t(1) << 63;
    std::uint64_t inverse = m;  // of m, modulo 2^64 (Newton's iteration)
    for (int i = 0; i < 5; ++i)
        inverse *= 2 - m * inverse;
    const auto shift = [](std::uint64_t v) { return v ^ (v >> 47); };  // its own inverse
    const auto mix = [&](std::uint64_t b) { return shift(b * m) * m; };
    const auto unmix = [&](std::uint64_t d) { return shift(d * inverse) * inverse; };
    // Whole characters of UTF-8 (what does not survive the way there and
    // back is none) that a JSON string may hold unescaped.
    const auto takenAsIs = [](const QByteArray& block) {
        for (const char c : block) {
            if (static_cast<unsigned char>(c) < 0x20 || c == '"' || c == '\\')
                return false;
        }
        return QString::fromUtf8(block).toUtf8() == block;
    };

    // Pairs of blocks: the first of letters and digits, tried until its
    // partner, whose bytes lie mostly past ASCII, is whole UTF-8 too.
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t random = 0x9E3779B97F4A7C15ull;
    QList<QByteArray> pairs[2];
    while (pairs[0].size() < blocks) {
        char first[8];
        for (char& c : first) {
            random = random * 6364136223846793005ull + 1442695040888963407ull;
            c = letters[(random >> 33) % (sizeof letters - 1)];
        }
        std::uint64_t b;
        std::memcpy(&b, first, 8);
        const std::uint64_t partner = unmix(mix(b) ^ top);
        QByteArray second(8, '\0');
        std::memcpy(second.data(), &partner, 8);
        if (!takenAsIs(second))
            continue;
        pairs[0].append(QByteArray(first, 8));
        pairs[1].append(second);
    }

    // Name n: the binary digits of n choose the pairs' blocks, the last
    // block making the number of second blocks even.
    QList<QByteArray> names;
    for (int n = 0; n < count; ++n) {
        QByteArray name;
        int seconds = 0;
        for (int i = 0; i < blocks - 1; ++i) {
            const int choice = (n >> i) & 1;
            seconds += choice;
            name += pairs[choice][i];
        }
        name += pairs[seconds % 2][blocks - 1];
        names.append(name);
    }
    return names;
}
