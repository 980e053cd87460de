#pragma once

#include "Render.h"
#include "SignalAnalysis.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace brimlow
{
// The file side of a render on a thread of its own: the input is read ahead and the output written
// behind, in chunks of many blocks, each chunk measured by its analysis on the way. The caller's
// thread is left to run the plug-in; when the worker is behind (the plug-in has little to do, as
// in silence), the caller reads or writes the next chunk itself rather than wait for it. Reads and
// writes are sequential, in the order of the calls.
class BackgroundFileIo
{
public:
    BackgroundFileIo (AudioSource& source, SignalAnalysis& inputAnalysis, juce::AudioFormatWriter& writer,
                      SignalAnalysis& outputAnalysis);
    ~BackgroundFileIo();

    // The input's next numSamples into channels 0..(source channels - 1) of dest, from sample 0;
    // false when the input could not be read.
    bool read (juce::AudioBuffer<float>& dest, int numSamples);

    // Queues numSamples of the source's first (output) channels from start for writing; false once
    // a write has failed.
    bool write (const juce::AudioBuffer<float>& source, int start, int numSamples);

    // Writes what is queued and ends the thread; false when any write failed. Without it the
    // destructor ends the thread at once, leaving the output unfinished.
    bool finish();

private:
    static constexpr int chunkFrames = 1 << 14;
    static constexpr int numSlots = 4; // per direction

    // Each slot belongs to one side at a time, and full says which: an input slot is the file
    // side's to fill while it is not full and the caller's to read once it is; an output slot the
    // caller's to fill until it is full and the file side's to write then. The side that hands a
    // slot over stores full last; the other reads it first. The file side is whichever thread
    // holds `reading` (the source, the input analysis and the next input slot and position) or
    // `writing` (the writer, the output analysis and the next output slot): the worker, or the
    // caller in place of a wait.
    struct Slot
    {
        juce::AudioBuffer<float> audio;
        int frames = 0;
        std::atomic<bool> full { false };
    };

    void run();
    // The worker: writes or reads one chunk if there is one to do now; false when there is none.
    bool doNextChunk();
    bool hasWork() const;
    bool readNextChunk (Slot& slot);
    // Either thread: fills the next input slot, or writes the oldest full output slot, under its
    // lock; false when there is none to do now.
    bool fillNextInput();
    bool writeNextOutput();
    // The worker, having handed over a slot or failed: wakes the caller if it waits.
    void tellCaller();
    // The caller, when ready() does not hold yet: wakes the worker, and waits.
    template <class Ready>
    void waitFor (Ready ready);

    AudioSource& source;
    SignalAnalysis& inputAnalysis;
    juce::AudioFormatWriter& writer;
    SignalAnalysis& outputAnalysis;

    Slot inputs[numSlots], outputs[numSlots];
    // Changed under `reading` and `writing`; atomic because the worker glances at them unlocked
    // to decide whether to sleep.
    std::atomic<juce::int64> nextChunkPosition { 0 }; // where the next input chunk starts
    std::atomic<int> nextInputToFill { 0 }, nextOutputToWrite { 0 };
    std::mutex reading, writing;
    int inputInUse = 0, inputUsed = 0;   // the caller's: the chunk being read from, and how far
    int outputInUse = 0;                 // the caller's: the chunk being filled

    // The caller hands chunks over without a lock or a system call: waking a sleeping thread costs
    // the waker tens of microseconds. The worker looks at its slots every pollInterval instead (a
    // chunk is a quarter of a millisecond or more of the caller's work, and each side has four),
    // and is woken only when the caller must wait for it, and to finish or stop. The lock and the
    // condition variables serve only those waits.
    static constexpr auto pollInterval = std::chrono::microseconds (250);
    std::mutex lock;
    std::condition_variable workerWake, callerWake;
    std::atomic<bool> callerWaiting { false };
    std::atomic<bool> readFailed { false }, writeFailed { false };
    std::atomic<bool> finishing { false }; // write what is queued, then end
    std::atomic<bool> stopping { false };  // end now
    std::thread worker;
};
} // namespace brimlow
