#pragma once

// Medians and spreads of the figures of several runs, and goals that hold
// only when every run meets them.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct Spread
{
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

// "64.2 (61.0..70.3)"
inline std::string text(const Spread& spread, int decimals = 1)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f (%.*f..%.*f)", decimals, spread.median, decimals,
                  spread.low, decimals, spread.high);
    return buffer;
}

// One goal: a figure of each run against the most it may be. Prints the
// figures, their median and spread, and whether every run met the goal.
inline bool printGoal(const char* what, const std::vector<double>& perRun, double atMost,
                      int decimals = 2)
{
    const Spread spread = spreadOf(perRun);
    const bool holds = !perRun.empty()
        && std::all_of(perRun.begin(), perRun.end(), [&](double v) { return v <= atMost; });
    std::printf("%-58s %s, at most %.*f in every run: %s\n", what, text(spread, decimals).c_str(),
                decimals, atMost, holds ? "holds" : "MISSED");
    return holds;
}

} // namespace bench
