#pragma once

// What the benchmarks that start programs share: a private Xvfb display
// without a window manager, starting a program on it, and reading a process's
// memory and processor time from /proc.

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// A line of /proc/PID/status in KiB ("VmHWM:", "VmRSS:"); -1 when unreadable.
inline long statusKiB(pid_t pid, const char* key)
{
    std::ifstream status("/proc/" + (pid ? std::to_string(pid) : std::string("self")) + "/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line)) {
        if (line.compare(0, length, key) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    }
    return -1;
}

inline double statusMiB(pid_t pid, const char* key)
{
    return statusKiB(pid, key) / 1024.0;
}

// Processor time of all the process's threads so far, in milliseconds, from
// the scheduler's own accounting (nanoseconds; /proc/PID/stat counts ticks).
inline double processorMs(pid_t pid)
{
    double total = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + (pid ? std::to_string(pid) : std::string("self")) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        unsigned long long onCpu = 0;
        if (schedstat >> onCpu)
            total += double(onCpu) / 1e6;
    }
    return total;
}

// A private Xvfb display, without a window manager, for the whole run, and a
// folder for HOME.
class XvfbDisplay
{
public:
    XvfbDisplay()
    {
        // Xvfb chooses a display that no other server holds and writes its
        // number to the pipe once it accepts connections.
        int pipeEnds[2];
        if (pipe(pipeEnds) == 0) {
            m_server = fork();
            if (m_server == 0) {
                prctl(PR_SET_PDEATHSIG, SIGKILL);
                close(pipeEnds[0]);
                if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
                    dup2(quiet, 2);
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
                number.resize(number.find('\n'));
                m_name.assign(1, ':');
                m_name.append(number);
                m_display = XOpenDisplay(m_name.c_str());
            }
        }
        char home[] = "/tmp/velk-bench-XXXXXX";
        if (mkdtemp(home))
            m_home = home;
    }

    ~XvfbDisplay()
    {
        if (m_display)
            XCloseDisplay(m_display);
        if (m_server > 0) {
            // Asked, so that Xvfb takes its lock file and socket with it.
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
        std::error_code ignored;
        if (!m_home.empty())
            std::filesystem::remove_all(m_home, ignored);
    }

    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return m_display; }
    ::Display* display() const { return m_display; }
    const std::string& home() const { return m_home; }

    // Starts `argv[0]` on this display with the xcb platform and HOME in the
    // display's folder; its standard input comes from `inputFd` and its
    // standard output goes to `outputFd` (-1: nowhere), its error output
    // nowhere. 0 when it could not be started. The program draws at one
    // pixel a point in its own style, whatever Qt's scale, font resolution
    // and style variables of this process say: the figures are those of
    // the window as designed.
    pid_t spawn(const std::vector<std::string>& argv, int inputFd = -1, int outputFd = -1) const
    {
        std::string display = "DISPLAY=" + m_name;
        std::string home = "HOME=" + m_home;
        std::string platform = "QT_QPA_PLATFORM=xcb";
        static const char* const replaced[] = {
            "DISPLAY", "HOME", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
            "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING", "QT_STYLE_OVERRIDE"};
        std::vector<char*> env;
        for (char** e = environ; *e; ++e) {
            const char* equals = std::strchr(*e, '=');
            const size_t length = equals ? size_t(equals - *e) : std::strlen(*e);
            bool keep = true;
            for (const char* name : replaced)
                keep = keep && !(std::strlen(name) == length && std::strncmp(*e, name, length) == 0);
            if (keep)
                env.push_back(*e);
        }
        env.push_back(display.data());
        env.push_back(home.data());
        env.push_back(platform.data());
        env.push_back(nullptr);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (inputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
        else
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (outputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, outputFd, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        return spawned == 0 ? child : 0;
    }

private:
    std::string m_name;
    std::string m_home;
    pid_t m_server = -1;
    ::Display* m_display = nullptr;
};

} // namespace bench
