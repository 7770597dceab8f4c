#pragma once

// The benchmarks' own command-line options, and Google Benchmark's with
// settings of ours in front.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// Takes "`name` N" off the command line: N, at least 1, or `fallback` when
// the option is not there.
inline int takeCount(int& argc, char** argv, const char* name, int fallback)
{
    int value = fallback;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            value = std::max(1, std::atoi(argv[i + 1]));
            for (int j = i; j + 2 <= argc; ++j)
                argv[j] = argv[j + 2];
            argc -= 2;
            break;
        }
    }
    return value;
}

// The command line for benchmark::Initialize() with `settings` before the
// arguments given, so that an argument given overrides a setting.
class BenchmarkArguments
{
public:
    BenchmarkArguments(int argc, char** argv, std::vector<std::string> settings)
        : m_settings(std::move(settings))
    {
        m_arguments.assign(argv, argv + argc);
        for (size_t i = 0; i < m_settings.size(); ++i)
            m_arguments.insert(m_arguments.begin() + 1 + long(i), m_settings[i].data());
        m_count = int(m_arguments.size());
        m_arguments.push_back(nullptr);
    }

    int* count() { return &m_count; }
    char** values() { return m_arguments.data(); }

private:
    std::vector<std::string> m_settings;
    std::vector<char*> m_arguments;
    int m_count = 0;
};

} // namespace bench
