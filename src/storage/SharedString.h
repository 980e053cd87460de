#pragma once

#include <juce_core/juce_core.h>

// A String that one thread writes while another reads it: the preset name, written on the message
// thread and read by a host that saves its project from a thread of its own. Every access copies
// under a spin lock held for a reference-count update; never used on the audio thread.
namespace brimlow
{
class SharedString
{
public:
    SharedString() = default;
    SharedString (const SharedString& other) : value (other.get()) {}
    SharedString& operator= (const SharedString& other) { return *this = other.get(); }

    SharedString& operator= (const juce::String& newValue)
    {
        juce::String old;
        {
            const juce::SpinLock::ScopedLockType lock (mutex);
            old = std::exchange (value, newValue);
        }
        return *this; // the old text is released outside the lock
    }

    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType lock (mutex);
        return value;
    }

    operator juce::String() const { return get(); }
    bool isEmpty() const { return get().isEmpty(); }
    bool operator== (const juce::String& other) const { return get() == other; }
    bool operator== (const char* other) const { return get() == other; }
    bool operator!= (const juce::String& other) const { return get() != other; }
    bool operator!= (const char* other) const { return get() != other; }

private:
    mutable juce::SpinLock mutex;
    juce::String value;
};
} // namespace brimlow
