#pragma once

#include <QString>

#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks on every input. A failure prints what
// failed and aborts, which libFuzzer reports as a crash and keeps the input.
#define FUZZ_CHECK(condition, detail)                                             \
    do {                                                                          \
        if (!(condition))                                                         \
            fuzzCheckFailed(#condition, __FILE__, __LINE__, (detail));            \
    } while (false)

[[noreturn]] inline void fuzzCheckFailed(const char* condition, const char* file, int line,
                                         const QString& detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition,
                 detail.toUtf8().constData());
    std::abort();
}
