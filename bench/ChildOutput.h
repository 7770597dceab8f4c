#pragma once

// What a benchmark's child process tells its parent on a pipe. Numbers go in
// one form whatever the locale of either process: a child that is a Qt
// application takes the user's locale, in which printf may write "12,5" for
// 12.5. The parent reads with a limit on silence, so that a child that hangs
// cannot hang it.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace bench {

// `value` with a point and three decimals ("12.500"), in any locale.
inline std::string numberText(double value)
{
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("nan");
}

// The words of `text`, split at blanks and line ends.
inline std::vector<std::string_view> wordsOf(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while ((at = text.find_first_not_of(" \t\n", at)) != std::string_view::npos) {
        const size_t end = std::min(text.find_first_of(" \t\n", at), text.size());
        words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

// The number that `word` is, as numberText() writes it; none when it is
// anything else (or not finite: numberText()'s "nan").
inline std::optional<double> numberIn(std::string_view word)
{
    double value = 0;
    const auto read = std::from_chars(word.data(), word.data() + word.size(), value);
    if (read.ec != std::errc() || read.ptr != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Exactly `count` numbers, the words of `line`; none otherwise.
inline std::optional<std::vector<double>> numbersIn(std::string_view line, size_t count)
{
    std::vector<double> numbers;
    for (const std::string_view word : wordsOf(line)) {
        const std::optional<double> number = numberIn(word);
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
    }
    if (numbers.size() != count)
        return std::nullopt;
    return numbers;
}

// Reads from `fd` up to the end of a line (without it) or, with `wholeOutput`,
// up to the end of the output. None when the output ends before the line does,
// or when nothing comes for `silenceMs`.
inline std::optional<std::string> readFrom(int fd, int silenceMs, bool wholeOutput = false)
{
    std::string text;
    char buffer[512];
    pollfd readable{fd, POLLIN, 0};
    for (;;) {
        const int ready = poll(&readable, 1, silenceMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready != 1)
            return std::nullopt;
        // A line is read a byte at a time: what follows it is the next read's.
        const ssize_t got = read(fd, buffer, wholeOutput ? sizeof buffer : 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return wholeOutput ? std::optional<std::string>(text) : std::nullopt;
        if (!wholeOutput && buffer[0] == '\n')
            return text;
        text.append(buffer, size_t(got));
    }
}

} // namespace bench
