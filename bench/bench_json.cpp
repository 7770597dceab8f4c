// How long the strict JSON reader takes over texts of 4 MiB and 16 MiB (the
// largest preset file) in three shapes: one array of numbers, seventeen long
// strings, and nesting to the depth limit. Qt's reader over the same texts
// stands beside it for comparison.
//
// Then what loading a preset waits for before the form changes, over preset
// files of those sizes in six shapes: reading the file, reading and
// checking the document, and matching the accessory names with the boxes.

#include "CommandLine.h"
#include "RatioReporter.h"
#include "json/JsonReader.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"
#include "tests/CollidingNames.h"
#include "tests/NestedJson.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// "[1,2,3,...]": a number for every two bytes, 8.4 million in 16 MiB; a
// byte more than `bytes` at the most.
QByteArray numbers(qsizetype bytes)
{
    QByteArray text = "[";
    text.reserve(bytes + 8);
    for (int i = 0; text.size() < bytes - 2; ++i) {
        text += char('1' + i % 9);
        text += ',';
    }
    text += "0]";
    return text;
}

// Members `names`, each a string of words with an escape now and then, of
// `each` bytes or a word more; a comma after each.
QByteArray membersOfWords(const QList<QByteArray>& names, qsizetype each)
{
    static const QByteArray words[] = {"silver ", "lantern ", "armour ", "velvet ", "cloak \\\"misty\\\" ",
                                       "harbour ", "ember ", "glass\\n"};
    QByteArray text;
    text.reserve(names.size() * (each + 32));
    for (int member = 0; member < names.size(); ++member) {
        text += '"' + names[member] + "\":\"";
        const qsizetype end = text.size() + each;
        for (int i = member; text.size() < end; ++i)
            text += words[i % 8];
        text += "\",";
    }
    return text;
}

// A preset's seventeen members, each a string of words.
QByteArray strings(qsizetype bytes)
{
    QList<QByteArray> names;
    for (int member = 0; member < 17; ++member)
        names.append("member" + QByteArray::number(member));
    QByteArray text = '{' + membersOfWords(names, bytes / 17 - 16);
    text.back() = '}';
    return text;
}

// "[item,item,...]": as many as there is room for in `bytes`.
QByteArray listOf(const QByteArray& item, qsizetype bytes)
{
    QByteArray text = "[";
    text.reserve(bytes + item.size());
    while (text.size() + item.size() < bytes)
        text += item + ',';
    text.back() = ']';
    return text;
}

// An array of nests of arrays and objects in turn, each reaching the depth
// limit.
QByteArray deep(qsizetype bytes)
{
    return listOf("{\"a\":" + NestedJson(JsonDepthLimit - 2) + '}', bytes);
}

// A person reads a preset once, into memory the program has not used yet.
// Between two runs the memory freed goes back to the system, so that no run
// finds it at hand (large blocks go back anyway, smaller ones would not).
void giveMemoryBack(benchmark::State& state)
{
#ifdef __GLIBC__
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
#else
    Q_UNUSED(state);
#endif
}

template <QByteArray (*make)(qsizetype)>
void BM_ReadJson(benchmark::State& state)
{
    const QByteArray text = make(state.range(0));
    for (auto _ : state) {
        {
            const JsonReading reading = ReadJson(text);
            if (!reading.document)
                state.SkipWithError(qPrintable(reading.error.reason));
            benchmark::DoNotOptimize(reading.document->root().size());
        }
        giveMemoryBack(state);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

template <QByteArray (*make)(qsizetype)>
void BM_QtJson(benchmark::State& state)
{
    const QByteArray text = make(state.range(0));
    for (auto _ : state) {
        {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(text, &error);
            if (error.error != QJsonParseError::NoError)
                state.SkipWithError(qPrintable(error.errorString()));
            benchmark::DoNotOptimize(document.isArray());
        }
        giveMemoryBack(state);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// --- preset files

// An accessory list of a number for every two bytes: 8.4 million entries
// in 16 MiB, nine names.
QByteArray presetOfNumbers(qsizetype bytes)
{
    const QByteArray head = R"({"style":"Elf","accessories":)";
    // Room for the closing brace and the byte numbers() may run over.
    return head + numbers(bytes - head.size() - 2) + '}';
}

// An accessory list of names that differ, none given twice: two million in
// 16 MiB, each one text to make.
QByteArray presetOfNames(qsizetype bytes)
{
    QByteArray text = "{\"style\":\"Elf\",\"accessories\":[";
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes - 16; ++i)
        text += QByteArray::number(i) + ',';
    text += "\"Ring\"]}";
    return text;
}

// Members of its own, short, a million and more: each name is checked
// against the others.
QByteArray presetOfMembers(qsizetype bytes)
{
    QByteArray text = "{\"style\":\"Elf\",\"accessories\":[\"Ring\"]";
    text.reserve(bytes + 16);
    for (int i = 0; text.size() < bytes - 16; ++i)
        text += ",\"m" + QByteArray::number(i) + "\":0";
    text += '}';
    return text;
}

// Members of its own whose names, 144 bytes each, the standard library's
// string hash gives one value: 110,000 in 16 MiB, made to meet in one place
// of a table of names.
QByteArray presetOfCollidingNames(qsizetype bytes)
{
    static const QList<QByteArray> names = CollidingNames(1 << 17);
    QByteArray text = "{\"style\":\"Elf\",\"accessories\":[\"Ring\"]";
    text.reserve(bytes + 16);
    for (const QByteArray& name : names) {
        if (text.size() + name.size() + 6 > bytes)
            break;
        text += ",\"" + name + "\":0";
    }
    text += '}';
    return text;
}

// The seventeen combo values and the custom text, long.
QByteArray presetOfLongValues(qsizetype bytes)
{
    QList<QByteArray> names;
    for (const Fields::Field& field : Fields::All())
        names.append(field.presetMember);
    names.append("accessoriesCustom");
    return '{' + membersOfWords(names, bytes / 18 - 24) + "\"accessories\":[\"Ring\",\"Mask\"]}";
}

// A preset with a member of its own nested to the depth limit, again and
// again.
QByteArray presetNested(qsizetype bytes)
{
    const QByteArray head = R"({"style":"Elf","accessories":["Ring"],"extra":)";
    return head + listOf(NestedJson(JsonDepthLimit - 2), bytes - head.size() - 1) + '}';
}

const QStringList Captions = {"Spectacles", "Sunglasses", "Earrings", "Necklace", "Bracelet",
                              "Ring", "Watch", "Backpack", "Belt", "Gloves",
                              "Scarf", "Piercings", "Headphones", "Mask"};

// The preset files, written once for all the runs.
QString presetFile(QByteArray (*make)(qsizetype), qsizetype bytes)
{
    static QTemporaryDir folder;
    static std::map<std::pair<void*, qsizetype>, QString> made;
    QString& path = made[{reinterpret_cast<void*>(make), bytes}];
    if (path.isEmpty()) {
        path = folder.filePath(QStringLiteral("preset-%1.vlm").arg(made.size()));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(make(bytes)) < 0)
            qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

template <QByteArray (*make)(qsizetype)>
void BM_ReadPreset(benchmark::State& state)
{
    const QString path = presetFile(make, state.range(0));
    for (auto _ : state) {
        {
            const PresetResult<QByteArray> bytes = ReadPresetFile(path);
            if (!bytes) {
                state.SkipWithError(qPrintable(bytes.message()));
                break;
            }
            const AccessoryMatcher boxes(Captions);
            const PresetResult<PresetForm> form = ReadPresetDocument(*bytes, boxes);
            if (!form) {
                state.SkipWithError(qPrintable(form.message()));
                break;
            }
            // What ApplyAccessoriesFrom does with the names, the boxes apart.
            const AccessoryMatcher captions(Captions);
            int checked = 0;
            for (const QString& name : form->accessories)
                checked += captions.boxOf(name) >= 0;
            benchmark::DoNotOptimize(checked);
        }
        giveMemoryBack(state);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr int MiB = 1 << 20;

BENCHMARK(BM_ReadJson<numbers>)->Name("ReadJson/numbers")->Arg(4 * MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJson<strings>)->Name("ReadJson/strings")->Arg(4 * MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadJson<deep>)->Name("ReadJson/deep")->Arg(4 * MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtJson<numbers>)->Name("QtJson/numbers")->Arg(4 * MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtJson<strings>)->Name("QtJson/strings")->Arg(4 * MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtJson<deep>)->Name("QtJson/deep")->Arg(4 * MiB)->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPreset<presetOfNumbers>)->Name("ReadPreset/accessory-numbers")->Arg(4 * MiB)->Arg(16 * MiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPreset<presetOfNames>)->Name("ReadPreset/accessory-names")->Arg(4 * MiB)->Arg(16 * MiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPreset<presetOfLongValues>)->Name("ReadPreset/long-values")->Arg(4 * MiB)->Arg(16 * MiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPreset<presetOfMembers>)->Name("ReadPreset/members")->Arg(4 * MiB)->Arg(16 * MiB)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPreset<presetOfCollidingNames>)->Name("ReadPreset/colliding-names")->Arg(4 * MiB)
    ->Arg(16 * MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPreset<presetNested>)->Name("ReadPreset/nested")->Arg(4 * MiB)->Arg(16 * MiB)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Repetitions of the benchmarks run in a random order, unless the
    // command line says otherwise.
    bench::BenchmarkArguments arguments(argc, argv, {"--benchmark_enable_random_interleaving=true"});
    benchmark::Initialize(arguments.count(), arguments.values());

    RatioReporter reporter({
        {"Read 16 MiB of numbers, milliseconds (well under a second)", "ReadJson/numbers/16777216", "", 500.0},
        {"Read 16 MiB of long strings, milliseconds", "ReadJson/strings/16777216", "", 500.0},
        {"Read 16 MiB nested to the limit, milliseconds", "ReadJson/deep/16777216", "", 500.0},
        {"Numbers, 4 times the size (4 MiB -> 16 MiB)", "ReadJson/numbers/16777216", "ReadJson/numbers/4194304",
         4.5},
        {"Long strings, 4 times the size (4 MiB -> 16 MiB)", "ReadJson/strings/16777216",
         "ReadJson/strings/4194304", 4.5},
        {"Nesting, 4 times the size (4 MiB -> 16 MiB)", "ReadJson/deep/16777216", "ReadJson/deep/4194304", 4.5},
        {"Preset of 16 MiB, 8.4 million accessory numbers, milliseconds", "ReadPreset/accessory-numbers/16777216",
         "", 500.0},
        {"Preset of 16 MiB, 2 million accessory names, milliseconds", "ReadPreset/accessory-names/16777216", "",
         500.0},
        {"Preset of 16 MiB, 18 long values, milliseconds", "ReadPreset/long-values/16777216", "", 500.0},
        {"Preset of 16 MiB, 1.4 million members of its own, milliseconds", "ReadPreset/members/16777216", "",
         500.0},
        {"Preset of 16 MiB, 110,000 names made to collide, milliseconds", "ReadPreset/colliding-names/16777216",
         "", 500.0},
        {"Preset of 16 MiB nested to the limit, milliseconds", "ReadPreset/nested/16777216", "", 500.0},
        {"Accessory numbers, 4 times the size", "ReadPreset/accessory-numbers/16777216",
         "ReadPreset/accessory-numbers/4194304", 4.5},
        {"Accessory names, 4 times the size", "ReadPreset/accessory-names/16777216",
         "ReadPreset/accessory-names/4194304", 4.5},
        {"Long values, 4 times the size", "ReadPreset/long-values/16777216", "ReadPreset/long-values/4194304", 4.5},
        {"Members, 4 times the size", "ReadPreset/members/16777216", "ReadPreset/members/4194304", 4.5},
        {"Colliding names, 4 times the size", "ReadPreset/colliding-names/16777216",
         "ReadPreset/colliding-names/4194304", 4.5},
        {"Nested, 4 times the size", "ReadPreset/nested/16777216", "ReadPreset/nested/4194304", 4.5},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintGoals();
    // A goal missed is a figure to look at; a benchmark that failed is a fault.
    if (reporter.failed()) {
        std::fprintf(stderr, "bench_json: a benchmark failed\n");
        return 1;
    }
    return 0;
}
