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

    worker = std::thread ([this] { run(); });
}

BackgroundFileIo::~BackgroundFileIo()
{
    {
        const std::lock_guard<std::mutex> held (lock);
        stopping = true;
    }
    changed.notify_all();
    if (worker.joinable())
        worker.join();
}

bool BackgroundFileIo::readNextChunk (Slot& slot)
{
    slot.frames = (int) juce::jmin<juce::int64> (chunkFrames, source.getLength() - nextChunkPosition);
    if (! source.read (slot.audio, slot.frames, nextChunkPosition))
        return false;
    inputAnalysis.add (slot.audio, 0, slot.frames);
    nextChunkPosition += slot.frames;
    return true;
}

void BackgroundFileIo::run()
{
    std::unique_lock<std::mutex> held (lock);
    for (;;)
    {
        auto& output = outputs[nextOutputToWrite];
        auto& input = inputs[nextInputToFill];

        if (stopping)
            return;

        // Output first: it frees the caller's slots, and the caller cannot be waiting on it.
        if (output.full)
        {
            held.unlock();
            const bool ok = writer.writeFromAudioSampleBuffer (output.audio, 0, output.frames);
            if (ok)
                outputAnalysis.add (output.audio, 0, output.frames);
            held.lock();

            writeFailed = writeFailed || ! ok;
            output.frames = 0;
            output.full = false;
            nextOutputToWrite = (nextOutputToWrite + 1) % numSlots;
            if (callerWaiting)
                changed.notify_all();
        }
        else if (finishing)
        {
            return;
        }
        else if (! input.full && ! readFailed && nextChunkPosition < source.getLength())
        {
            held.unlock();
            const bool ok = readNextChunk (input);
            held.lock();

            readFailed = ! ok;
            input.full = ok;
            nextInputToFill = (nextInputToFill + 1) % numSlots;
            if (callerWaiting)
                changed.notify_all();
        }
        else
        {
            workerWaiting = true;
            chunksForWorker = 0;
            changed.wait (held);
            workerWaiting = false;
        }
    }
}

void BackgroundFileIo::handOver()
{
    if (workerWaiting && ++chunksForWorker >= 2)
    {
        chunksForWorker = 0;
        changed.notify_all();
    }
}

template <class Ready>
void BackgroundFileIo::waitFor (std::unique_lock<std::mutex>& held, Ready ready)
{
    if (ready())
        return;
    if (workerWaiting)
        changed.notify_all(); // whatever it has to do comes first
    callerWaiting = true;
    changed.wait (held, ready);
    callerWaiting = false;
}

bool BackgroundFileIo::read (juce::AudioBuffer<float>& dest, int numSamples)
{
    for (int copied = 0; copied < numSamples;)
    {
        auto& input = inputs[inputInUse];
        {
            std::unique_lock<std::mutex> held (lock);
            waitFor (held, [&] { return input.full || readFailed; });
            if (! input.full)
                return false;
        }

        const int count = juce::jmin (numSamples - copied, input.frames - inputUsed);
        for (int ch = 0; ch < input.audio.getNumChannels(); ++ch)
            dest.copyFrom (ch, copied, input.audio, ch, inputUsed, count);
        copied += count;
        inputUsed += count;

        if (inputUsed == input.frames)
        {
            {
                const std::lock_guard<std::mutex> held (lock);
                input.full = false;
                handOver();
            }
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
        {
            std::unique_lock<std::mutex> held (lock);
            waitFor (held, [&] { return ! output.full || writeFailed; });
            if (writeFailed)
                return false;
        }

        const int count = juce::jmin (numSamples - done, chunkFrames - output.frames);
        for (int ch = 0; ch < output.audio.getNumChannels(); ++ch)
            output.audio.copyFrom (ch, output.frames, audio, ch, start + done, count);
        output.frames += count;
        done += count;

        if (output.frames == chunkFrames)
        {
            {
                const std::lock_guard<std::mutex> held (lock);
                output.full = true;
                handOver();
            }
            outputInUse = (outputInUse + 1) % numSlots;
        }
    }
    return true;
}

bool BackgroundFileIo::finish()
{
    {
        const std::lock_guard<std::mutex> held (lock);
        auto& output = outputs[outputInUse];
        output.full = output.frames > 0;
        finishing = true;
    }
    changed.notify_all();
    worker.join();
    return ! writeFailed;
}
} // namespace brimlow
