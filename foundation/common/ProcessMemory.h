#pragma once
// A report search frees the rows of the last one (hundreds of megabytes for a month of lines)
// and at once fills as many again. The C library hands the freed top of its heap back to the
// system as soon as it passes a small threshold, and sends each block above another one to a
// mapping of its own that it unmaps when freed: the next search then took every page anew from
// the system, and those page faults cost more than reading the rows. Called once at start,
// before any thread: up to 1 GiB of freed memory stays in the process for the next search,
// and blocks up to 32 MiB come from the heap.

#ifdef __GLIBC__
#include <malloc.h>
#endif

inline void KeepFreedMemory() {
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}
