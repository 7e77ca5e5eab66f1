// <malloc.h> plus glibc's malloc_trim: WebAssembly memory never shrinks, so there is nothing to
// hand back and the call does nothing.
#pragma once
#include_next <malloc.h>
#include <stddef.h>

static inline int malloc_trim(size_t pad) {
    (void)pad;
    return 0;
}
