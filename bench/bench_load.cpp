// Loading a long preset into a fresh form, up to the form painted: what a
// person waits for after choosing the file, and the memory it takes and
// gives back.
//
// Every run is a fresh process on a private X display (this program again,
// as its child): the program's start-up, its first frame, then a click on
// "Load Preset" whose file dialog answers at once with a preset of 16 MiB in
// which every combo box and the custom field hold a long value. The run
// measures
// - the time from the click to the form painted again and on the server;
// - the peak memory (VmHWM) of the process while loading;
// - the processor time of the idle program for two seconds afterwards, the
//   long values in fields that do not have the focus;
// - the resident memory after an ordinary preset is loaded next, against the
//   resident memory after start-up.
// The processor time of the load, and of reading and parsing the file alone
// once more at the end, show how much of the load is the form's part.
//
// usage: bench_load [--runs R] [--megabytes M]

#include "ChildOutput.h"
#include "CommandLine.h"
#include "Figures.h"
#include "FormValues.h"

#include "app/App.h"
#include "app/DesktopSeams.h"
#include "app/FileTypeGroup1.h"
#include "app/StartUp.h"
#include "form/winMain.h"
#include "presets/PresetDocument.h"
#include "presets/PresetFile.h"
#include "tests/OnePathDesktop.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

// Xlib's macros clash with Qt's names: after Qt.
#include "XvfbDisplay.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A preset whose seventeen combo values and custom text are each about
// `bytes` / 18 bytes long (0: an ordinary preset).
bool writePreset(const QString& path, qsizetype bytes)
{
    PresetForm form;
    for (int i = 0; i < Fields::Count; ++i)
        form.combos[i] = bytes ? bench::textOfLength(bytes / 18, i) : bench::ordinaryValues()[i];
    form.accessoriesCustom =
        bytes ? bench::textOfLength(bytes / 18, 99) : QStringLiteral("lantern, map");
    form.accessories = {QStringLiteral("Ring"), QStringLiteral("Backpack")};
    return WritePresetFile(path, PresetDocument(form)).ok();
}

void idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Counts the paint events of the form.
class PaintCount : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Waits (at most 10 s) until the form has painted since `before`; true then.
bool painted(const PaintCount& count, int before)
{
    QElapsedTimer clock;
    clock.start();
    while (count.paints == before && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return count.paints > before;
}

// Processor time of the calling thread, in milliseconds.
double threadMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Every request so far has reached the X server and been carried out.
void syncWithServer()
{
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        XSync(x11->display(), False);
}

// One run, in a fresh process. Prints the load's figures on one line, then
// idles (no timer, nothing to do) until a line comes in on its standard
// input; then loads the ordinary preset and prints the rest.
int child(int argc, char** argv, const QString& longPreset, const QString& ordinaryPreset)
{
    FileTypeGroup1::Initialize();
    App app(argc, argv);
    SetUpApplication(app);
    PaintCount count;
    app.installEventFilter(&count);
    winMain* window = winMain::instance();
    if (!painted(count, 0))
        return 1;
    idle(500);
    const double startedMiB = bench::statusMiB(0, "VmRSS:");

    // The open dialog answers with one file; a message would be a failure.
    OnePathDesktop seams;
    Desktop::setSeams(&seams);
    // As after a click: the button has the focus, no field has.
    window->btnLoadPreset()->setFocus(Qt::MouseFocusReason);
    std::ofstream("/proc/self/clear_refs") << "5";   // peak memory from here
    seams.path = longPreset;
    const int before = count.paints;
    QElapsedTimer clock;
    clock.start();
    const double processorBefore = threadMs();
    window->btnLoadPreset()->click();
    // The repaint that the load asked for, now.
    QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
    if (!painted(count, before))
        return 1;
    syncWithServer();
    const double loadMs = clock.nsecsElapsed() / 1e6;
    const double loadProcessorMs = threadMs() - processorBefore;
    const double peakMiB = bench::statusMiB(0, "VmHWM:");
    if (!seams.messages.isEmpty() || window->ComboText(window->cmbStyle()).size() < 1000)
        return 1;
    std::printf("%s %s %s %s\n", bench::numberText(loadMs).c_str(), bench::numberText(peakMiB).c_str(),
                bench::numberText(startedMiB).c_str(), bench::numberText(loadProcessorMs).c_str());
    std::fflush(stdout);

    QSocketNotifier next(0, QSocketNotifier::Read);
    QObject::connect(&next, &QSocketNotifier::activated, &app, [&] {
        next.setEnabled(false);
        seams.path = ordinaryPreset;
        window->btnLoadPreset()->click();
        idle(300);
        const double afterMiB = bench::statusMiB(0, "VmRSS:");
        const double parseBefore = threadMs();
        QStringList captions;
        for (const QCheckBox* box : window->accessoryCheckboxes)
            captions.append(box->text());
        const PresetResult<QByteArray> file = ReadPresetFile(longPreset);
        const bool read = file && ReadPresetDocument(*file, AccessoryMatcher(captions)).ok();
        std::printf("%s %s\n", bench::numberText(afterMiB).c_str(),
                    bench::numberText(threadMs() - parseBefore).c_str());
        std::fflush(stdout);
        Desktop::setSeams(nullptr);
        QCoreApplication::exit(read && seams.messages.isEmpty() ? 0 : 1);
    });
    return app.exec();
}

// The `count` numbers of the child's next line; none when it prints
// something else, ends, or is silent for a minute.
std::optional<std::vector<double>> numbersFrom(int fd, size_t count)
{
    const std::optional<std::string> line = bench::readFrom(fd, 60000);
    return line ? bench::numbersIn(*line, count) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--child")
        return child(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));

    const int runs = bench::takeCount(argc, argv, "--runs", 3);
    const qsizetype megabytes = bench::takeCount(argc, argv, "--megabytes", 16);
    QTemporaryDir folder;
    const QString longPreset = folder.filePath(QStringLiteral("long.vlm"));
    const QString ordinaryPreset = folder.filePath(QStringLiteral("ordinary.vlm"));
    if (!writePreset(longPreset, megabytes * 1024 * 1024 - 4096)
        || !writePreset(ordinaryPreset, 0)) {
        std::fprintf(stderr, "bench_load: cannot write the presets\n");
        return 1;
    }
    bench::XvfbDisplay display;
    if (!display.ok()) {
        std::fprintf(stderr, "bench_load: no Xvfb display\n");
        return 1;
    }

    std::vector<double> load, peak, idleMs, growth, parse, form;
    std::printf("Loading a preset of %lld MiB (17 combo values and the custom text long) into a "
                "fresh form, up to the form painted\n",
                static_cast<long long>(megabytes));
    std::printf("%-4s %10s %12s %14s %14s %14s %12s %12s\n", "run", "load, ms", "peak, MiB",
                "idle cpu, ms", "started, MiB", "after, MiB", "load cpu, ms", "parse cpu, ms");
    for (int run = 1; run <= runs; ++run) {
        // The child holds only its own ends (dup'ed to its standard input
        // and output): when this side closes its end, the child reads the
        // end of its input.
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            return 1;
        const pid_t pid = display.spawn({argv[0], "--child", longPreset.toStdString(),
                                         ordinaryPreset.toStdString()},
                                        toChild[0], fromChild[1]);
        close(toChild[0]);
        close(fromChild[1]);
        double f[7] = {};
        const std::optional<std::vector<double>> loaded =
            pid ? numbersFrom(fromChild[0], 4) : std::nullopt;
        bool ok = bool(loaded);
        if (ok) {
            f[0] = (*loaded)[0];
            f[1] = (*loaded)[1];
            f[3] = (*loaded)[2];
            f[6] = (*loaded)[3];
            // The program idles with the long values on the screen: its
            // processor time, seen from here, over two seconds.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            const double before = bench::processorMs(pid);
            std::this_thread::sleep_for(std::chrono::seconds(2));
            f[2] = bench::processorMs(pid) - before;
            const std::optional<std::vector<double>> after =
                write(toChild[1], "\n", 1) == 1 ? numbersFrom(fromChild[0], 2) : std::nullopt;
            ok = bool(after);
            if (ok) {
                f[4] = (*after)[0];
                f[5] = (*after)[1];
            }
        }
        close(toChild[1]);
        close(fromChild[0]);
        int status = 0;
        if (pid) {
            // A child that said something else, or nothing, is not waited for.
            if (!ok)
                kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_load: run %d failed\n", run);
            return 1;
        }
        std::printf("%-4d %10.1f %12.1f %14.2f %14.1f %14.1f %12.1f %12.1f\n", run, f[0], f[1],
                    f[2], f[3], f[4], f[6], f[5]);
        load.push_back(f[0]);
        peak.push_back(f[1]);
        idleMs.push_back(f[2]);
        growth.push_back(f[4] / f[3]);
        parse.push_back(f[5]);
        form.push_back(f[6] - f[5]);
    }
    std::printf("\n");
    bench::printGoal("Load to the form painted, ms", load, 500, 1);
    bench::printGoal("Peak memory while loading, MiB", peak, 150, 1);
    bench::printGoal("Processor time idle for 2 s with long values, ms", idleMs, 1, 2);
    bench::printGoal("Resident after it and an ordinary preset / after start-up", growth, 2);
    std::printf("%-58s %s\n", "Reading and parsing the file, processor ms (this reader)",
                bench::text(bench::spreadOf(parse)).c_str());
    std::printf("%-58s %s\n", "The rest of the load, processor ms: the form's part",
                bench::text(bench::spreadOf(form)).c_str());
    return 0;
}
