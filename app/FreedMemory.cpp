#include "app/FreedMemory.h"

// Any C library header defines __GLIBC__ on glibc; the test below needs it.
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
