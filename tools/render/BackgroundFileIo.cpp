/*
 * Passes audio between the caller and the files through two rings of chunk slots, whose full flags
 * say which side may touch a slot. run() repeats doNextChunk() on the worker, while read() and
 * write() copy to and from the caller's current slot and do the file work themselves when that
 * slot is not ready. A failed read or write sets a flag that also ends the caller's waits.
 * finish() belongs after the last write(), because it hands over the partly filled chunk and joins
 * the worker.
 */
#include "BackgroundFileIo.h"

namespace brimlow
{
BackgroundFileIo::BackgroundFileIo (AudioSource& s, SignalAnalysis& inAnalysis, juce::AudioFormatWriter& w,
                                    SignalAnalysis& outAnalysis)
    : source (s), inputAnalysis (inAnalysis), writer (w), outputAnalysis (outAnalysis)
{
    for (auto& slot : inputs)
        slot.audio.setSize (source.getNumChannels(), chunkFrames);
    for (auto& slot : outputs)
        slot.audio.setSize (writer.getNumChannels(), chunkFrames);

    // Started last, because run() uses the sized slots at once.
    worker = std::thread ([this] { run(); });
}

BackgroundFileIo::~BackgroundFileIo()
{
    {
        // Set under the lock so that the worker cannot check hasWork(), miss the change and then
        // sleep through the notification.
        const std::lock_guard<std::mutex> held (lock);
        stopping = true;
    }
    workerWake.notify_one();
    // After finish() the thread is already joined, and joining again would throw.
    if (worker.joinable())
        worker.join();
}

bool BackgroundFileIo::readNextChunk (Slot& slot)
{
    // The last chunk is shorter: 40000 frames are read as 16384, 16384 and 7232.
    slot.frames = (int) juce::jmin<juce::int64> (chunkFrames, source.getLength() - nextChunkPosition);
    if (! source.read (slot.audio, slot.frames, nextChunkPosition))
        return false;
    inputAnalysis.add (slot.audio, 0, slot.frames);
    nextChunkPosition += slot.frames;
    return true;
}

bool BackgroundFileIo::hasWork() const
{
    return stopping || finishing || outputs[nextOutputToWrite].full
           || (! inputs[nextInputToFill].full && ! readFailed && nextChunkPosition < source.getLength());
}

void BackgroundFileIo::tellCaller()
{
    // The slot's state (or the failure) is stored before this load, and the caller stores
    // callerWaiting before it looks at the slots: one of the two sees the other.
    if (callerWaiting)
    {
        { const std::lock_guard<std::mutex> held (lock); } // the caller is inside its wait now
        callerWake.notify_one();
    }
}

bool BackgroundFileIo::doNextChunk()
{
    // Output first: it frees the caller's slots.
    if (writeNextOutput() || fillNextInput())
    {
        tellCaller();
        return true;
    }
    return false;
}

bool BackgroundFileIo::writeNextOutput()
{
    // Held through the file write as well, so that the worker and the caller cannot write chunks
    // out of order.
    const std::lock_guard<std::mutex> held (writing);
    auto& output = outputs[nextOutputToWrite];
    if (! output.full.load (std::memory_order_acquire))
        return false;
    if (writer.writeFromAudioSampleBuffer (output.audio, 0, output.frames))
        outputAnalysis.add (output.audio, 0, output.frames);
    else
        writeFailed = true;
    // Cleared before full, since the caller appends at frames as soon as it sees the slot empty.
    output.frames = 0;
    nextOutputToWrite = (nextOutputToWrite + 1) % numSlots;
    output.full.store (false, std::memory_order_release);
    return true;
}

bool BackgroundFileIo::fillNextInput()
{
    const std::lock_guard<std::mutex> held (reading);
    auto& input = inputs[nextInputToFill];
    // Tested under the lock, as the other thread may have filled this slot in the meantime.
    if (finishing || input.full.load (std::memory_order_acquire) || readFailed || nextChunkPosition >= source.getLength())
        return false;
    const bool ok = readNextChunk (input);
    nextInputToFill = (nextInputToFill + 1) % numSlots;
    if (ok)
        input.full.store (true, std::memory_order_release);
    else
        readFailed = true;
    return true;
}

void BackgroundFileIo::run()
{
    while (! stopping)
    {
        if (doNextChunk())
            continue;
        if (finishing)
        {
            // The caller hands over its last chunk before it says it is finishing.
            if (! outputs[nextOutputToWrite].full)
                return;
            continue;
        }

        std::unique_lock<std::mutex> held (lock);
        // The caller hands chunks over without notifying, so the timeout is what finds them.
        if (! hasWork())
            workerWake.wait_for (held, pollInterval);
    }
}

template <class Ready>
void BackgroundFileIo::waitFor (Ready ready)
{
    if (ready())
        return;
    std::unique_lock<std::mutex> held (lock);
    callerWaiting = true;
    workerWake.notify_one(); // should it be asleep: whatever it has to do comes first
    callerWake.wait (held, ready);
    callerWaiting = false;
}

bool BackgroundFileIo::read (juce::AudioBuffer<float>& dest, int numSamples)
{
    for (int copied = 0; copied < numSamples;)
    {
        auto& input = inputs[inputInUse];
        if (! input.full.load (std::memory_order_acquire) && ! readFailed)
            fillNextInput(); // the worker is behind: read the chunk here rather than wait for it
        waitFor ([&] { return input.full || readFailed; });
        // full is tested rather than readFailed, so chunks read before a failure still reach the
        // caller.
        if (! input.full.load (std::memory_order_acquire))
            return false;

        // A request may span slots: in reads of 1000, the seventeenth takes the last 384 frames of
        // one chunk and 616 of the next.
        const int count = juce::jmin (numSamples - copied, input.frames - inputUsed);
        for (int ch = 0; ch < input.audio.getNumChannels(); ++ch)
            dest.copyFrom (ch, copied, input.audio, ch, inputUsed, count);
        copied += count;
        inputUsed += count;

        if (inputUsed == input.frames)
        {
            input.full.store (false, std::memory_order_release);
            inputInUse = (inputInUse + 1) % numSlots;
            inputUsed = 0;
        }
    }
    return true;
}

bool BackgroundFileIo::write (const juce::AudioBuffer<float>& audio, int start, int numSamples)
{
    for (int done = 0; done < numSamples;)
    {
        auto& output = outputs[outputInUse];
        if (output.full.load (std::memory_order_acquire) && ! writeFailed)
            writeNextOutput(); // the worker is behind: write the oldest chunk here rather than wait
        waitFor ([&] { return ! output.full || writeFailed; });
        if (writeFailed)
            return false;

        const int count = juce::jmin (numSamples - done, chunkFrames - output.frames);
        for (int ch = 0; ch < output.audio.getNumChannels(); ++ch)
            output.audio.copyFrom (ch, output.frames, audio, ch, start + done, count);
        output.frames += count;
        done += count;

        if (output.frames == chunkFrames)
        {
            output.full.store (true, std::memory_order_release);
            outputInUse = (outputInUse + 1) % numSlots;
        }
    }
    return true;
}

bool BackgroundFileIo::finish()
{
    // The chunk being filled may still be the worker's, handed over whole by the last write.
    auto& output = outputs[outputInUse];
    waitFor ([&] { return ! output.full || writeFailed; });
    // frames counts just the unsent audio here, since writeNextOutput() resets it; at 0 there is
    // nothing left to hand over.
    if (! writeFailed && output.frames > 0)
        output.full.store (true, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> held (lock);
        finishing = true;
    }
    workerWake.notify_one();
    // Once joined, the worker can no longer set writeFailed, so the result is final.
    worker.join();
    return ! writeFailed;
}
} // namespace brimlow
