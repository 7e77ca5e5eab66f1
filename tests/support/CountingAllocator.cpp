#include "support/CountingAllocator.h"

#include "engine/store/SqliteHeap.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Without the sanitizers the test binary defines malloc and its kin, so the count sees every heap
// allocation of the process's counted thread: ours, the standard library's, Bullet's and SQLite's
// (shared libraries call the executable's malloc). The sanitizers own malloc themselves; there only
// operator new is counted.
#if defined(__SANITIZE_ADDRESS__)
#define PB_COUNT_AT_MALLOC 0
#else
#define PB_COUNT_AT_MALLOC 1
#endif

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocations{0};
thread_local bool countedThread = false;

void note() {
    if (counting.load(std::memory_order_relaxed) && countedThread) allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t size) {
    if (!PB_COUNT_AT_MALLOC) note();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* allocateAligned(std::size_t size, std::align_val_t align) {
    if (!PB_COUNT_AT_MALLOC) note();
    const auto a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace {
// SQLite reads its heap methods once, at its first use, and tests of this binary use it directly
// before any store may open: the store's heap is put in place before main.
const bool sqliteOnTheStoresHeap = eng::useRecycledSqliteHeap();
}  // namespace

namespace test {
void AllocationCount::start() {
    allocations = 0;
    countedThread = true;
    counting = true;
}
std::size_t AllocationCount::stop() {
    counting = false;
    countedThread = false;
    return allocations.load();
}
}  // namespace test

#if PB_COUNT_AT_MALLOC
// glibc's own entry points, which its malloc is built from.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
    note();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
    note();  // a realloc may move, so it counts like a new block
    return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t size) {
    note();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    note();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
    note();
    void* p = __libc_memalign(align, size);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}
#endif

// Every replaceable form, so nothing slips past the count; all release with free().
void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so bad_alloc becomes null
    // here.
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return allocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
