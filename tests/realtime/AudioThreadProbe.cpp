/*
 * Puts counting hooks in front of heap and lock calls, so that a test can see what one thread did
 * between two points. The hooks add to a thread-local tally while that thread's flag is set, then
 * pass the call on; a ScopedProbe clears the tally, sets the flag and drops it again when
 * destroyed. In a plain build operator new and delete do not count but run into the malloc,
 * posix_memalign and free defined at the end, so one new counts once. A sanitizer build leaves
 * those functions to the sanitizer, and the operators count in their place.
 */
#include "AudioThreadProbe.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define BRIMLOW_SANITIZER_OWNS_MALLOC 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define BRIMLOW_SANITIZER_OWNS_MALLOC 1
#endif

namespace
{
// Plain thread-locals of the executable: reading them neither allocates nor locks.
thread_local bool armed = false;
thread_local audiothread::Counts counted;

inline void countAllocation() noexcept
{
    if (armed)
        ++counted.allocations;
}

inline void countFree (void* p) noexcept
{
    // Freeing a null pointer does nothing, so it does not count.
    if (armed && p != nullptr)
        ++counted.frees;
}
} // namespace

namespace audiothread
{
ScopedProbe::ScopedProbe()
{
    // A second probe on the same thread would wipe the first one's tally here and disarm it on
    // leaving, which is why probes do not nest.
    counted = {};
    armed = true;
}

ScopedProbe::~ScopedProbe() { armed = false; }

Counts ScopedProbe::counts() const { return counted; }

bool countsCAllocatorAndLocks()
{
   #if BRIMLOW_SANITIZER_OWNS_MALLOC
    return false;
   #else
    return true;
   #endif
}
} // namespace audiothread

//==============================================================================
// operator new and delete, every form. Under the plain build, the C allocator below counts the
// underlying malloc as well; the operator only counts when the C allocator is not ours.
#if BRIMLOW_SANITIZER_OWNS_MALLOC
 #define BRIMLOW_COUNT_IN_OPERATOR countAllocation()
 #define BRIMLOW_COUNT_FREE_IN_OPERATOR(p) countFree (p)
#else
 #define BRIMLOW_COUNT_IN_OPERATOR (void) 0
 #define BRIMLOW_COUNT_FREE_IN_OPERATOR(p) (void) (p)
#endif

void* operator new (std::size_t size)
{
    BRIMLOW_COUNT_IN_OPERATOR;
    // malloc (0) may return null, which would look like exhausted memory; asking for one byte
    // keeps the rule that new returns a usable pointer.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    BRIMLOW_COUNT_IN_OPERATOR;
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }

// Every other delete form ends here. That works for aligned blocks too, since posix_memalign
// memory is released with free.
void operator delete (void* p) noexcept
{
    BRIMLOW_COUNT_FREE_IN_OPERATOR (p);
    std::free (p);
}
void operator delete[] (void* p) noexcept { operator delete (p); }
void operator delete (void* p, std::size_t) noexcept { operator delete (p); }
void operator delete[] (void* p, std::size_t) noexcept { operator delete (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { operator delete (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { operator delete (p); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    BRIMLOW_COUNT_IN_OPERATOR;
    void* p = nullptr;
    // posix_memalign wants at least pointer alignment: a request for 4 is raised to 8 on a 64-bit
    // system.
    if (posix_memalign (&p, std::max (sizeof (void*), (std::size_t) alignment), size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return p;
}
void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
void operator delete (void* p, std::align_val_t) noexcept { operator delete (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { operator delete (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { operator delete (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { operator delete (p); }

//==============================================================================
// The C allocator and pthread_mutex_lock, forwarded to glibc's own entry points. Every library in
// the program (JUCE, libstdc++, libc's callers) reaches these through the dynamic linker, which
// finds the executable's definitions first.
#if ! BRIMLOW_SANITIZER_OWNS_MALLOC
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

// The same function as pthread_mutex_lock, under the name glibc keeps for compatibility.
int brimlow_glibc_mutex_lock (pthread_mutex_t*);
int brimlow_glibc_mutex_trylock (pthread_mutex_t*);
// Binds the local name to glibc's versioned symbol. Calling pthread_mutex_lock by its own name
// from the hook would come straight back to the hook.
__asm__ (".symver brimlow_glibc_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__ (".symver brimlow_glibc_mutex_trylock, __pthread_mutex_trylock@GLIBC_2.2.5");

void* malloc (std::size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // Counts as one allocation whatever happens to the old block; no free is added for it.
    countAllocation();
    return __libc_realloc (p, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size) { return memalign (alignment, size); }

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return 22; // EINVAL
    *result = memalign (alignment, size);
    // A null result is success only for size 0; otherwise it means out of memory.
    return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
}

void free (void* p)
{
    countFree (p);
    __libc_free (p);
}

int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    if (armed)
        ++counted.locks;
    return brimlow_glibc_mutex_lock (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    // Counts the attempt, whether or not the lock is then obtained.
    if (armed)
        ++counted.locks;
    return brimlow_glibc_mutex_trylock (mutex);
}
}
#endif
