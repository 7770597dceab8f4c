// "Generate" as a person waits for it. Each sample is a fresh process of the
// program on a private X display: its main window shows, the program idles
// as it would while a person fills in the form, then "Generate" is clicked,
// and the clock runs from the click until both text areas of the output
// window have painted. The first press of a session is measured apart from
// the later ones; the samples of different cases take turns. "--runs N" (3)
// runs of "--samples N" (5) samples of each case: the figures are the runs'
// medians, and a goal holds when every run meets it.
//
// Cases: an ordinary form (first press, later presses, and a press right at
// the main window's first frame, before the program has idled); one value of
// a million characters without spaces beside one four times as long, and a
// keystroke in the output area holding the million.

#include "ChildOutput.h"
#include "CommandLine.h"
#include "Figures.h"
#include "FormValues.h"

#include "app/App.h"
#include "app/FileTypeGroup1.h"
#include "app/StartUp.h"
#include "form/winMain.h"
#include "prompt/SpellCheck.h"
#include "prompt/winPrompt.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonValue>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

// Xlib's macros clash with Qt's names: after Qt, and without the two that
// name Qt's key events.
#include "XvfbDisplay.h"
#undef KeyPress
#undef KeyRelease

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// One sample, in the child process.

struct PaintCounter : QObject
{
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until `done` holds; false after a minute without.
template <typename Done>
bool waitFor(Done done)
{
    QTimer tick;
    tick.start(20); // wakes the loop now and then, so that the deadline holds
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void idle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

double millisecondsSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

QString lettersOfLength(qsizetype length)
{
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += QLatin1String("abcdefghijklmnopqrstuvwxyz");
    text.truncate(length);
    return text;
}

// Words with spaces, some misspelt, so that the spell checker has work.
const QStringList SomeMisspelt{"silver", "lantern", "armour", "velvet", "cloak", "misty",
                               "harbour", "ember", "glass", "feather", "quartz", "smiel"};

// This thread's processor time, in milliseconds.
double threadMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Press
{
    double milliseconds = -1;    // from the click until both areas have painted
    double processorTime = -1;   // of the interface thread, in that time
};

// Clicks "Generate" and waits until both text areas have painted.
Press timedPress(winMain* main)
{
    winPrompt* output = winPrompt::instance();
    PaintCounter prompt, json;
    output->txtPromptOutput()->viewport()->installEventFilter(&prompt);
    output->txtJsonOutput()->viewport()->installEventFilter(&json);
    const double processor = threadMilliseconds();
    QElapsedTimer clock;
    clock.start();
    main->btnGenerate()->click();
    if (!waitFor([&] { return prompt.paints > 0 && json.paints > 0; }))
        return {};
    return {millisecondsSince(clock), threadMilliseconds() - processor};
}

// A key typed into the middle of the area's longest line, until its next
// paint; the median of `count` keys.
double timedKeys(QPlainTextEdit* area, int count)
{
    area->window()->activateWindow();
    area->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor(area->document());
    cursor.setPosition(area->document()->characterCount() / 2);
    area->setTextCursor(cursor);
    area->ensureCursorVisible();
    idle(300);
    PaintCounter paints;
    area->viewport()->installEventFilter(&paints);
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        const int before = paints.paints;
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(area, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(area, &release);
        if (!waitFor([&] { return paints.paints > before; }))
            return -1;
        times.push_back(millisecondsSince(clock));
        idle(100);
    }
    return bench::spreadOf(times).median;
}

// A figure for the parent, as a line "name value".
void print(const char* name, double value)
{
    std::printf("%s %s\n", name, bench::numberText(value).c_str());
    std::fflush(stdout);
}

// The child's whole run; prints "name value" lines for the parent.
int runSample(int argc, char** argv, const std::string& kind, qsizetype length)
{
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    SetUpApplication(app);
    // As the program starts: the main window gives the application its icon
    // after its first frame.
    winMain* main = winMain::instance();
    PaintCounter mainPaints;
    main->installEventFilter(&mainPaints);
    if (!waitFor([&] { return mainPaints.paints > 0; }))
        return 1;

    if (kind == "early") {
        // Right at the first frame: nothing done ahead yet.
        print("first", timedPress(main).milliseconds);
        return 0;
    }
    // The dictionary, read on a worker thread after the first frame.
    QElapsedTimer sinceFirstFrame;
    sinceFirstFrame.start();
    if (!waitFor([] { return SpellChecker::english().isReady(); }))
        return 1;
    print("dictionary", millisecondsSince(sinceFirstFrame));
    if (length > 0) {
        const QString value = kind == "words" ? bench::textOfLength(length, 0, SomeMisspelt)
                                            : lettersOfLength(length);
        if (!main->SetComboValue(main->cmbRace(), QJsonValue(value)))
            return 1;
    } else {
        bench::fillForm(main);
    }
    const int filled = mainPaints.paints;
    waitFor([&] { return mainPaints.paints > filled; });
    // A person takes longer than this to fill in a form.
    idle(1000);
    const Press first = timedPress(main);
    print("first", first.milliseconds);
    print("first_processor", first.processorTime);

    if (kind == "ordinary") {
        std::vector<double> later;
        for (int i = 0; i < 7; ++i) {
            // Each press shows something new: a person changes a value
            // before pressing again.
            main->cmbRace()->setEditText(i % 2 ? QStringLiteral("Elf") : QStringLiteral("Dwarf"));
            idle(300);
            later.push_back(timedPress(main).milliseconds);
        }
        const bench::Spread spread = bench::spreadOf(later);
        print("later", spread.median);
        print("later_max", spread.high);
    } else if (length == 1 << 20) {
        idle(300);
        print("key", timedKeys(winPrompt::instance()->txtPromptOutput(), 9));
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The parent: a private X display, and the samples as child processes.

// Runs one sample of `kind` as a child process on the shared display; its
// figures by name, empty when it failed.
std::map<std::string, double> runChild(const bench::XvfbDisplay& xvfb, const std::string& kind,
                                       long long length)
{
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0)
        return {};
    const pid_t child = xvfb.spawn({"/proc/self/exe", "--sample", kind, std::to_string(length)},
                                   -1, out[1]);
    close(out[1]);
    // Each step of a sample takes seconds at most; a child silent for three
    // minutes is taken for hung.
    const std::optional<std::string> text =
        child > 0 ? bench::readFrom(out[0], 180000, true) : std::nullopt;
    close(out[0]);
    int status = 0;
    if (child > 0) {
        if (!text)
            kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    std::map<std::string, double> figures;
    if (!text || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "sample %s %lld: status %d, printed \"%s\"\n", kind.c_str(), length,
                     status, text.value_or("").c_str());
        return figures;
    }
    // "name value" pairs; a figure that is not a number, or negative (a
    // step that timed out), fails the sample.
    const std::vector<std::string_view> words = bench::wordsOf(*text);
    for (size_t i = 0; i < words.size(); i += 2) {
        const std::optional<double> value =
            i + 1 < words.size() ? bench::numberIn(words[i + 1]) : std::nullopt;
        if (!value || *value < 0) {
            std::fprintf(stderr, "sample %s %lld: printed \"%s\"\n", kind.c_str(), length,
                         text->c_str());
            return {};
        }
        figures[std::string(words[i])] = *value;
    }
    return figures;
}

class Display
{
public:
    bool ok() const { return m_xvfb.ok(); }
    std::map<std::string, double> sample(const std::string& kind, long long length)
    {
        return runChild(m_xvfb, kind, length);
    }

private:
    bench::XvfbDisplay m_xvfb;
};

Display& display()
{
    static Display shared;
    return shared;
}

// A figure the benchmark reports: `printed` in the printout of its
// `sample`th sample, as the counter `counter`.
struct Figure
{
    int sample;
    const char* printed;
    const char* counter;
};

// Per iteration one sample of each case (a kind and a length); the first
// figure is the iteration's time.
void sampled(benchmark::State& state, const std::vector<std::pair<std::string, long long>>& cases,
             const std::vector<Figure>& figures)
{
    if (!display().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    for (auto _ : state) {
        std::vector<std::map<std::string, double>> samples;
        for (const auto& [kind, length] : cases)
            samples.push_back(display().sample(kind, length));
        for (const Figure& figure : figures) {
            const std::map<std::string, double>& sample = samples[size_t(figure.sample)];
            const auto found = sample.find(figure.printed);
            if (found == sample.end()) {
                state.SkipWithError("a sample failed");
                return;
            }
            state.counters[figure.counter] = found->second;
        }
        state.SetIterationTime(state.counters.at(figures.front().counter).value / 1e3);
    }
}

// The ordinary form: the session's first press after the program idled, and
// the later presses.
void BM_Generate_Ordinary(benchmark::State& state)
{
    sampled(state, {{"ordinary", 0}},
            {{0, "first", "first_ms"},
             {0, "first_processor", "first_processor_ms"},
             {0, "later", "later_ms"},
             {0, "later_max", "later_max_ms"},
             {0, "dictionary", "dictionary_ms"}});
}

// The ordinary form, pressed right at the main window's first frame.
void BM_Generate_AtFirstFrame(benchmark::State& state)
{
    sampled(state, {{"early", 0}}, {{0, "first", "first_ms"}});
}

// One value of a million characters without spaces beside one four times
// as long, in turn; and a keystroke in the output area holding the million.
void BM_Generate_LongValue(benchmark::State& state)
{
    sampled(state, {{"long", 1 << 20}, {"long", 4 << 20}},
            {{0, "first", "1M_ms"}, {1, "first", "4M_ms"}, {0, "key", "key_ms"}});
}

// One value of a million characters of words with spaces, some misspelt.
void BM_Generate_LongWords(benchmark::State& state)
{
    sampled(state, {{"words", 1 << 20}}, {{0, "first", "1M_ms"}, {0, "key", "key_ms"}});
}

BENCHMARK(BM_Generate_Ordinary)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_AtFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_LongValue)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate_LongWords)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Prints the console report, then for each goal its figure in each run and
// the median and spread of those. A run is `samplesPerRun` consecutive
// samples of each case, and its figure the median of its samples (for a
// ratio, the ratio of the two medians); a goal holds when every run meets it.
class GoalReporter : public benchmark::ConsoleReporter
{
public:
    struct Goal
    {
        std::string what;
        std::string benchmark;
        std::string counter;
        double atMost;        // 0: a figure without a goal
        std::string over = {}; // a ratio: `counter`'s median over this one's
    };

    GoalReporter(std::vector<Goal> goals, int samplesPerRun)
        : m_goals(std::move(goals)), m_samplesPerRun(samplesPerRun)
    {
    }

    // Shows the samples, or their medians when there are several; keeps
    // every sample's figures for the goals.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            m_failed = m_failed || run.error_occurred;
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                for (const auto& [name, counter] : run.counters)
                    m_samples[run.run_name.function_name + ":" + name].push_back(counter.value);
            }
            if (run.run_type == Run::RT_Iteration ? run.repetitions <= 1
                                                  : run.aggregate_name == "median")
                shown.push_back(run);
        }
        if (!shown.empty())
            ConsoleReporter::ReportRuns(shown);
    }

    // Whether a benchmark failed: a sample failed, or there was no display.
    bool failed() const { return m_failed; }

    // False when a goal was missed in some run.
    bool PrintGoals() const
    {
        bool allHold = true;
        std::printf("\n");
        for (const Goal& goal : m_goals) {
            const std::vector<double> runs = runFigures(goal);
            if (runs.empty())
                continue;
            if (goal.atMost > 0)
                allHold = bench::printGoal(goal.what.c_str(), runs, goal.atMost) && allHold;
            else
                std::printf("%-58s %s\n", goal.what.c_str(),
                            bench::text(bench::spreadOf(runs), 2).c_str());
        }
        return allHold;
    }

private:
    // The median of each run's samples of one counter.
    std::vector<double> runMedians(const std::string& benchmark, const std::string& counter) const
    {
        const auto found = m_samples.find(benchmark + ":" + counter);
        std::vector<double> medians;
        if (found == m_samples.end())
            return medians;
        const std::vector<double>& samples = found->second;
        for (size_t from = 0; from + m_samplesPerRun <= samples.size(); from += m_samplesPerRun)
            medians.push_back(bench::spreadOf({samples.begin() + long(from),
                                               samples.begin() + long(from + m_samplesPerRun)})
                                  .median);
        return medians;
    }

    std::vector<double> runFigures(const Goal& goal) const
    {
        std::vector<double> figures = runMedians(goal.benchmark, goal.counter);
        if (!goal.over.empty()) {
            const std::vector<double> base = runMedians(goal.benchmark, goal.over);
            figures.resize(std::min(figures.size(), base.size()));
            for (size_t i = 0; i < figures.size(); ++i)
                figures[i] /= base[i];
        }
        return figures;
    }

    std::vector<Goal> m_goals;
    size_t m_samplesPerRun;
    std::map<std::string, std::vector<double>> m_samples;
    bool m_failed = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--sample") == 0) {
        int qtArgc = 1;
        return runSample(qtArgc, argv, argv[2], std::atoll(argv[3]));
    }
    // "--runs N" and "--samples N" (per run and case).
    const int runs = bench::takeCount(argc, argv, "--runs", 3);
    const int samples = bench::takeCount(argc, argv, "--samples", 5);
    // The cases take turns, sample by sample.
    bench::BenchmarkArguments arguments(argc, argv,
                                        {"--benchmark_repetitions=" + std::to_string(runs * samples),
                                         "--benchmark_enable_random_interleaving=true"});
    benchmark::Initialize(arguments.count(), arguments.values());
    GoalReporter reporter({
        {"First Generate, ordinary form, ms", "BM_Generate_Ordinary", "first_ms", 16},
        {"... of which the interface thread's processor time, ms", "BM_Generate_Ordinary",
         "first_processor_ms", 0},
        {"Later presses, ordinary form, ms (median of 7 a sample)", "BM_Generate_Ordinary",
         "later_ms", 4},
        {"Slowest later press of a sample, ms", "BM_Generate_Ordinary", "later_max_ms", 0},
        {"Dictionary ready, ms after the main window's first frame", "BM_Generate_Ordinary",
         "dictionary_ms", 0},
        {"Generate right at the first frame, ms", "BM_Generate_AtFirstFrame", "first_ms", 0},
        {"Generate, a value of 1M characters without spaces, ms", "BM_Generate_LongValue",
         "1M_ms", 300},
        {"Generate, a value of 4M characters without spaces, ms", "BM_Generate_LongValue",
         "4M_ms", 0},
        {"... 4 times the value, times as long", "BM_Generate_LongValue", "4M_ms", 4.5, "1M_ms"},
        {"Keystroke in the 1M line of the output area, ms (median of 9)",
         "BM_Generate_LongValue", "key_ms", 50},
        {"Generate, a value of 1M characters of words, ms", "BM_Generate_LongWords", "1M_ms", 0},
        {"Keystroke in that line, ms (median of 9)", "BM_Generate_LongWords", "key_ms", 0},
    }, size_t(samples));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintGoals();
    // A goal missed is a figure to look at; a failed sample is a fault.
    if (reporter.failed()) {
        std::fprintf(stderr, "bench_generate: a benchmark failed\n");
        return 1;
    }
    return 0;
}
