#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints the console report, then each goal: the ratio of two benchmarks'
// times (or of a counter, "name:counter") against the most it may be, or,
// with no second name, one benchmark's time in its own unit.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Goal
    {
        std::string what;
        std::string larger;     // benchmark name (or "name:counter")
        std::string smaller;
        double atMost;
    };

    explicit RatioReporter(std::vector<Goal> goals) : m_goals(std::move(goals)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_failed = m_failed || run.error_occurred;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.str();
            m_values[name] = run.GetAdjustedRealTime();
            for (const auto& [counter, value] : run.counters)
                m_values[name + ":" + counter] = value;
        }
    }

    // Whether a benchmark failed (skipped with an error).
    bool failed() const { return m_failed; }

    // Prints the goals; true when every goal with both figures holds.
    bool PrintGoals() const
    {
        bool allHold = true;
        std::printf("\n");
        for (const Goal& goal : m_goals) {
            const auto larger = m_values.find(goal.larger);
            const auto smaller = m_values.find(goal.smaller);
            if (larger == m_values.end())
                continue;
            double ratio = larger->second;
            if (!goal.smaller.empty()) {
                if (smaller == m_values.end() || smaller->second <= 0)
                    continue;
                ratio /= smaller->second;
            }
            const bool holds = ratio <= goal.atMost;
            allHold = allHold && holds;
            std::printf("%-62s %6.2f (at most %.2f) %s\n", goal.what.c_str(), ratio, goal.atMost,
                        holds ? "holds" : "MISSED");
        }
        return allHold;
    }

private:
    std::vector<Goal> m_goals;
    std::map<std::string, double> m_values;
    bool m_failed = false;
};
