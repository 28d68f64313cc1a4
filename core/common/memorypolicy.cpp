/*
 * Sets glibc's allocator thresholds and trims its free memory; elsewhere both functions do
 * nothing.
 */
#include "memorypolicy.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void MemoryPolicy::apply()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

void MemoryPolicy::releaseFree()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
