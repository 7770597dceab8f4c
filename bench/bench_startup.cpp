// Start-up of the whole program until its main window shows, against a
// minimal Qt program with one main window and a menu bar, on the same
// private X display: time, and the process's peak memory.

#include "RatioReporter.h"

#include <X11/Xlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <vector>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A private Xvfb display, without a window manager, for the whole run.
class Display
{
public:
    Display()
    {
        // Xvfb chooses a display that no other server holds and writes its
        // number to the pipe once it accepts connections.
        int pipeEnds[2];
        if (pipe(pipeEnds) == 0) {
            m_server = fork();
            if (m_server == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                close(pipeEnds[0]);
                const std::string fd = std::to_string(pipeEnds[1]);
                execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24",
                       "-nolisten", "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            close(pipeEnds[1]);
            std::string number;
            pollfd readable{pipeEnds[0], POLLIN, 0};
            char c = 0;
            while (m_server > 0 && number.find('\n') == std::string::npos
                   && poll(&readable, 1, 30000) == 1 && read(pipeEnds[0], &c, 1) == 1)
                number += c;
            close(pipeEnds[0]);
            if (number.find('\n') != std::string::npos) {
                m_name = ":" + number.substr(0, number.find('\n'));
                m_display = XOpenDisplay(m_name.c_str());
            }
        }
        if (m_display)
            XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
        char home[] = "/tmp/velk-bench-XXXXXX";
        m_home = mkdtemp(home);
    }

    ~Display()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_server > 0) {
            // Asked, so that Xvfb takes its lock file and socket with it.
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_home, ignored);
    }

    bool ok() const { return m_display; }

    struct Start
    {
        double secondsToWindow = -1;
        double peakMiB = 0;
    };

    // Starts the program, waits until it maps a window of at least 400 by
    // 300, lets it paint, ends it and reads its peak memory.
    Start run(const char* program)
    {
        while (XPending(m_display)) {
            XEvent stale;
            XNextEvent(m_display, &stale);
        }
        std::string display = "DISPLAY=" + m_name;
        std::string home = "HOME=" + m_home;
        std::string platform = "QT_QPA_PLATFORM=xcb";
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) {
            if (std::strncmp(*e, "DISPLAY=", 8) && std::strncmp(*e, "HOME=", 5)
                && std::strncmp(*e, "QT_QPA_PLATFORM=", 16))
                env.push_back(*e);
        }
        env.push_back(display.data());
        env.push_back(home.data());
        env.push_back(platform.data());
        env.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program), nullptr};

        Start start;
        const auto begin = Clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, program, &actions, nullptr, argv, env.data()) != 0)
            return start;
        posix_spawn_file_actions_destroy(&actions);

        const auto deadline = begin + std::chrono::seconds(30);
        while (start.secondsToWindow < 0 && Clock::now() < deadline) {
            if (!XPending(m_display)) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type != MapNotify)
                continue;
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, event.xmap.window, &attributes)
                && attributes.width >= 400 && attributes.height >= 300)
                start.secondsToWindow = std::chrono::duration<double>(Clock::now() - begin).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, SIGTERM);
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        start.peakMiB = double(usage.ru_maxrss) / 1024.0;
        return start;
    }

private:
    std::string m_name;
    std::string m_home;
    pid_t m_server = -1;
    ::Display* m_display = nullptr;
};

Display& display()
{
    static Display shared;
    return shared;
}

void startUp(benchmark::State& state, const char* program)
{
    if (!display().ok()) {
        state.SkipWithError("no X display");
        return;
    }
    display().run(program);   // once untimed: caches warm for both programs alike
    double peak = 0;
    for (auto _ : state) {
        const Display::Start start = display().run(program);
        if (start.secondsToWindow < 0) {
            state.SkipWithError("no window within 30 seconds");
            return;
        }
        state.SetIterationTime(start.secondsToWindow);
        peak = std::max(peak, start.peakMiB);
    }
    state.counters["peak_MiB"] = peak;
}

void BM_StartUp_Minimal(benchmark::State& state)
{
    startUp(state, MINIMAL_EXECUTABLE);
}
BENCHMARK(BM_StartUp_Minimal)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StartUp_Program(benchmark::State& state)
{
    startUp(state, VELK_EXECUTABLE);
}
BENCHMARK(BM_StartUp_Program)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter({
        {"Start-up time against the minimal program", "BM_StartUp_Program/manual_time",
         "BM_StartUp_Minimal/manual_time", 1.3},
        {"Peak memory against the minimal program", "BM_StartUp_Program/manual_time:peak_MiB",
         "BM_StartUp_Minimal/manual_time:peak_MiB", 1.25},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.PrintGoals();
    return 0;
}
