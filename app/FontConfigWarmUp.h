#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the
// program connects to the window system and builds its menu bar, work that
// needs no fonts. The first text measured would otherwise wait for it on the
// interface thread: a font configuration is tens of files of XML.
//
// Start it first thing in main(); wait() before the first font is used (the
// toolkit reads the configuration then, and would read it a second time
// beside the thread). Where fontconfig is not used, it does nothing.
class FontConfigWarmUp
{
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void wait();

private:
    std::thread m_thread;
};
