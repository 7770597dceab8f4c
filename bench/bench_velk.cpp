// How long the program's own work takes: the JSON re-indenter, and saving
// and loading presets. "Generate" has a benchmark of its own
// (bench_generate.cpp).

#include "FormValues.h"
#include "RatioReporter.h"
#include "app/App.h"
#include "app/DesktopSeams.h"
#include "app/FileTypeGroup1.h"
#include "app/StartUp.h"
#include "form/winMain.h"
#include "json/OrderedJson.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Compact JSON of about `bytes` bytes: members with strings, escapes and
// nested arrays and objects.
QString compactJson(qsizetype bytes)
{
    OrderedJson document = OrderedJson::Object();
    QString text;
    for (int i = 0; text.size() < bytes; ++i) {
        OrderedJson inner = OrderedJson::Object();
        inner.set(QStringLiteral("name"), OrderedJson::String(bench::textOfLength(40, i)));
        inner.set(QStringLiteral("quote"), OrderedJson::String(QStringLiteral("a \"b\" {c} [d], e: f\\")));
        OrderedJson list = OrderedJson::Array();
        for (int j = 0; j < 4; ++j)
            list.append(OrderedJson::String(bench::textOfLength(12, i + j)));
        inner.set(QStringLiteral("list"), std::move(list));
        document.set(QStringLiteral("member%1").arg(i), std::move(inner));
        if (i % 256 == 0)
            text = document.toCompact();
    }
    return document.toCompact();
}

void BM_PrettyJSON(benchmark::State& state)
{
    const QString json = compactJson(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(winMain::PrettyJSON(json).size());
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(BM_PrettyJSON)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// The file dialogs answer with one path; no message is expected.
class FixedFile : public Desktop::Seams
{
public:
    explicit FixedFile(QString path) : m_path(std::move(path)) {}
    QString saveFileName(QWidget*, const Desktop::FileRequest&) override { return m_path; }
    QString openFileName(QWidget*, const Desktop::FileRequest&) override { return m_path; }
    void showMessage(QWidget*, const QString& text) override { qFatal("%s", qPrintable(text)); }

private:
    QString m_path;
};

// The form filled so that its preset file is about `bytes` bytes long
// (ASCII text), and the file dialogs answering with one file; both undone at
// the end.
class PresetBench
{
public:
    explicit PresetBench(qsizetype bytes)
        : m_seams(m_folder.filePath(QStringLiteral("bench.vlm")))
        , m_window(winMain::instance())
    {
        Desktop::setSeams(&m_seams);
        bench::fillForm(m_window, bytes / 19);
    }
    ~PresetBench()
    {
        Desktop::setSeams(nullptr);
        m_window->ClearForm();
    }
    winMain* window() const { return m_window; }

private:
    QTemporaryDir m_folder;
    FixedFile m_seams;
    winMain* m_window;
};

void BM_SavePreset(benchmark::State& state)
{
    const PresetBench bench(state.range(0));
    for (auto _ : state)
        bench.window()->SavePreset();
}
BENCHMARK(BM_SavePreset)->Arg(1 << 20)->Arg((16 << 20) - 4096)->Unit(benchmark::kMillisecond);

void BM_LoadPreset(benchmark::State& state)
{
    const PresetBench bench(state.range(0));
    bench.window()->SavePreset();
    bench.window()->ClearForm();
    for (auto _ : state)
        bench.window()->LoadPreset();
}
BENCHMARK(BM_LoadPreset)->Arg(1 << 20)->Arg((16 << 20) - 4096)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    SetUpApplication(app);
    SetApplicationIcon(app);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"PrettyJSON, 4 times the input (1 MiB -> 4 MiB)", "BM_PrettyJSON/4194304",
         "BM_PrettyJSON/1048576", 4.5},
        {"Save preset, 16 times the size (1 MiB -> 16 MiB)", "BM_SavePreset/16773120",
         "BM_SavePreset/1048576", 18.0},
        {"Load preset, 16 times the size (1 MiB -> 16 MiB)", "BM_LoadPreset/16773120",
         "BM_LoadPreset/1048576", 18.0},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintGoals();
    // A goal missed is a figure to look at; a benchmark that failed is a fault.
    if (reporter.failed()) {
        std::fprintf(stderr, "bench_velk: a benchmark failed\n");
        return 1;
    }
    return 0;
}
