// Start-up of the program up to its first painted frame, against a minimal
// Qt program with one main window and a menu bar, on one private X display:
// the time a person waits, and the process's peak memory by then.
//
// The two programs start in turns (A, B, B, A, A, B ...), so that a change of
// load on the machine falls on both alike. A run is a number of such pairs;
// its figure is the ratio of the two medians. A goal holds when every run
// meets it.
//
// The frame is seen by the X server itself: a DAMAGE object on the root
// window, made before the program starts, reports every rectangle drawn on
// the screen. Nothing else draws on the display (there is no window manager),
// so the first frame is there when the rectangles drawn inside the program's
// main window (its first mapped window of at least 400 by 300) cover the
// whole window. The program is not changed for this and is told nothing.
// Peak memory is the kernel's high-water mark of the process's resident set
// (VmHWM) at that moment.
//
// usage: bench_startup [--runs R] [--pairs N] [-v]

#include "CommandLine.h"
#include "Figures.h"
#include "XvfbDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool verbose = false;

struct Start
{
    double msToFirstFrame = -1;
    double processorMs = 0;   // all threads, up to the first frame
    double peakMiB = 0;       // VmHWM at the first frame
};

class FrameWatch
{
public:
    explicit FrameWatch(bench::XvfbDisplay& display) : m_xvfb(display)
    {
        ::Display* x = m_xvfb.display();
        int error = 0;
        if (!x || !XDamageQueryExtension(x, &m_damageEvent, &error))
            return;
        const Window root = DefaultRootWindow(x);
        XSelectInput(x, root, SubstructureNotifyMask);
        m_damage = XDamageCreate(x, root, XDamageReportRawRectangles);
        XSync(x, False);
        m_ok = true;
    }

    ~FrameWatch()
    {
        if (m_ok)
            XDamageDestroy(m_xvfb.display(), m_damage);
    }

    bool ok() const { return m_ok; }

    // Starts the program and waits for its first frame (at most 30 s); then
    // ends it.
    Start run(const std::string& program)
    {
        ::Display* x = m_xvfb.display();
        XSync(x, False);
        while (XPending(x)) {
            XEvent stale;
            XNextEvent(x, &stale);
        }
        Start start;
        const auto begin = Clock::now();
        const pid_t child = m_xvfb.spawn({program});
        if (!child)
            return start;
        const auto elapsedMs = [&] {
            return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
        };

        Window window = 0;
        Region target = XCreateRegion();
        Region covered = XCreateRegion();
        const auto deadline = begin + std::chrono::seconds(30);
        while (start.msToFirstFrame < 0 && Clock::now() < deadline) {
            if (!XPending(x)) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == MapNotify && !window) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(x, event.xmap.window, &attributes)
                    && attributes.width >= 400 && attributes.height >= 300) {
                    window = event.xmap.window;
                    XRectangle box{short(attributes.x), short(attributes.y),
                                   (unsigned short)attributes.width,
                                   (unsigned short)attributes.height};
                    XUnionRectWithRegion(&box, target, target);
                    if (verbose)
                        std::printf("  %8.2f ms mapped %dx%d at %d,%d\n", elapsedMs(),
                                    attributes.width, attributes.height, attributes.x,
                                    attributes.y);
                }
            } else if (event.type == m_damageEvent + XDamageNotify && window) {
                auto& damage = reinterpret_cast<XDamageNotifyEvent&>(event);
                if (verbose)
                    std::printf("  %8.2f ms drawn %dx%d at %d,%d\n", elapsedMs(),
                                damage.area.width, damage.area.height, damage.area.x,
                                damage.area.y);
                XUnionRectWithRegion(&damage.area, covered, covered);
                Region inside = XCreateRegion();
                XIntersectRegion(covered, target, inside);
                if (XEqualRegion(inside, target)) {
                    start.msToFirstFrame = elapsedMs();
                    start.peakMiB = bench::statusMiB(child, "VmHWM:");
                    start.processorMs = bench::processorMs(child);
                }
                XDestroyRegion(inside);
            }
        }
        XDestroyRegion(covered);
        XDestroyRegion(target);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return start;
    }

private:
    bench::XvfbDisplay& m_xvfb;
    int m_damageEvent = 0;
    Damage m_damage = 0;
    bool m_ok = false;
};

struct Program
{
    const char* name;
    std::string path;
};

} // namespace

int main(int argc, char** argv)
{
    const int runs = bench::takeCount(argc, argv, "--runs", 3);
    const int pairs = bench::takeCount(argc, argv, "--pairs", 100);
    for (int i = 1; i < argc; ++i)
        verbose = verbose || std::strcmp(argv[i], "-v") == 0;

    bench::XvfbDisplay display;
    FrameWatch watch(display);
    if (!display.ok() || !watch.ok()) {
        std::fprintf(stderr, "bench_startup: no Xvfb display with the DAMAGE extension\n");
        return 1;
    }
    const Program programs[2] = {{"minimal", MINIMAL_EXECUTABLE}, {"program", VELK_EXECUTABLE}};
    // Once each, untimed: the file and font caches warm for both alike.
    for (const Program& program : programs)
        watch.run(program.path);

    std::printf("Start-up to the first painted frame, %d pairs a run, the two programs in turns\n",
                pairs);
    std::printf("%-6s %-8s %-26s %-26s %-26s\n", "run", "program", "first frame, ms",
                "processor, ms", "peak memory, MiB");
    std::vector<double> timeRatios, peakRatios;
    for (int run = 1; run <= runs; ++run) {
        std::vector<double> time[2], processor[2], peak[2];
        for (int pair = 0; pair < pairs; ++pair) {
            for (int turn = 0; turn < 2; ++turn) {
                // Who goes first changes from pair to pair.
                const int which = (pair % 2) ? 1 - turn : turn;
                const Start start = watch.run(programs[which].path);
                if (start.msToFirstFrame < 0) {
                    std::fprintf(stderr, "bench_startup: %s drew no first frame within 30 s\n",
                                 programs[which].name);
                    return 1;
                }
                time[which].push_back(start.msToFirstFrame);
                processor[which].push_back(start.processorMs);
                peak[which].push_back(start.peakMiB);
            }
        }
        bench::Spread medians[2][3];
        for (int p = 0; p < 2; ++p) {
            medians[p][0] = bench::spreadOf(time[p]);
            medians[p][1] = bench::spreadOf(processor[p]);
            medians[p][2] = bench::spreadOf(peak[p]);
            std::printf("%-6d %-8s %-26s %-26s %-26s\n", run, programs[p].name,
                        bench::text(medians[p][0]).c_str(), bench::text(medians[p][1]).c_str(),
                        bench::text(medians[p][2]).c_str());
        }
        timeRatios.push_back(medians[1][0].median / medians[0][0].median);
        peakRatios.push_back(medians[1][2].median / medians[0][2].median);
        std::printf("%-6d ratio    time %.3f, processor %.3f, peak memory %.3f\n", run,
                    timeRatios.back(), medians[1][1].median / medians[0][1].median,
                    peakRatios.back());
    }
    std::printf("\n");
    bench::printGoal("Start-up to the first frame against the minimal program", timeRatios, 1.15);
    bench::printGoal("Peak memory by then against the minimal program", peakRatios, 1.15);
    return 0;
}
