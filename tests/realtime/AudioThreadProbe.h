#pragma once

// Counts heap allocations, frees and mutex locks made by one thread while a probe is armed on it.
// The counting hooks replace operator new/delete, the C allocator and pthread_mutex_lock for the
// whole test program (AudioThreadProbe.cpp); other threads and unarmed code are not counted.
namespace audiothread
{
struct Counts
{
    long allocations = 0;
    long frees = 0;
    long locks = 0;

    bool isZero() const { return allocations == 0 && frees == 0 && locks == 0; }
};

// True when the C allocator and the mutex calls are counted too; sanitizer builds own those
// functions, and there only operator new and delete are counted.
bool countsCAllocatorAndLocks();

// Arms counting on the calling thread for its lifetime; probes do not nest.
class ScopedProbe
{
public:
    ScopedProbe();
    ~ScopedProbe();

    // What this thread did since the probe was armed.
    Counts counts() const;

    ScopedProbe (const ScopedProbe&) = delete;
    ScopedProbe& operator= (const ScopedProbe&) = delete;
};
} // namespace audiothread
