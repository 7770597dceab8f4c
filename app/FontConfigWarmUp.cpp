#include "app/FontConfigWarmUp.h"

#ifdef VELK_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontConfigWarmUp::FontConfigWarmUp()
{
#ifdef VELK_HAS_FONTCONFIG
    // fontconfig keeps the configuration FcInit() reads for the whole
    // process; the toolkit's own FcInit() then finds it there.
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
