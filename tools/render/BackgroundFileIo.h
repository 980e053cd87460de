#pragma once

#include "Render.h"
#include "SignalAnalysis.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace brimlow
{
// The file side of a render on a thread of its own: the input is read ahead and the output written
// behind, in chunks of many blocks, each chunk measured by its analysis on the way. The caller's
// thread is left to run the plug-in. Reads and writes are sequential, in the order of the calls.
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

    struct Slot
    {
        juce::AudioBuffer<float> audio;
        int frames = 0;
        bool full = false; // input: read and waiting for the caller; output: waiting for the writer
    };

    void run();
    bool readNextChunk (Slot& slot);
    // The caller's side, with the lock held: a chunk is ready for the worker; wait until ready().
    void handOver();
    template <class Ready>
    void waitFor (std::unique_lock<std::mutex>& held, Ready ready);

    AudioSource& source;
    SignalAnalysis& inputAnalysis;
    juce::AudioFormatWriter& writer;
    SignalAnalysis& outputAnalysis;

    Slot inputs[numSlots], outputs[numSlots];
    juce::int64 nextChunkPosition = 0; // the worker's: where the next input chunk starts
    int nextInputToFill = 0, nextOutputToWrite = 0; // the worker's
    int inputInUse = 0, inputUsed = 0;   // the caller's: the chunk being read from, and how far
    int outputInUse = 0;                 // the caller's: the chunk being filled

    std::mutex lock;
    std::condition_variable changed;
    bool readFailed = false, writeFailed = false;
    // A wake-up costs the waker a system call and the woken thread a switch: the caller wakes the
    // worker only once two chunks are waiting for it (or before it must wait itself), and the
    // worker wakes the caller only when the caller waits.
    bool workerWaiting = false, callerWaiting = false;
    int chunksForWorker = 0; // freed inputs and filled outputs since the worker went to sleep
    bool finishing = false; // write what is queued, then end
    bool stopping = false;  // end now
    std::thread worker;
};
} // namespace brimlow
