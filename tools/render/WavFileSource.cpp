/*
 * Reads plain PCM and float WAV files without going through JUCE's reader. The chunk headers are
 * parsed once into a layout, which selects a decoder specialised for its channel count and sample
 * format; each read then seeks, fetches raw bytes and decodes them into the caller's buffer. The
 * layout is accepted only if it agrees with what JUCE's reader reports for the same file. Reads
 * share one stream position and one scratch buffer, so a source must not be read from two threads
 * at once.
 */
#include "WavFileSource.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace brimlow
{
namespace
{
// Assembling the value byte by byte makes it independent of the host's byte order and of
// alignment.
std::uint32_t littleEndian16 (const unsigned char* p) noexcept
{
    return (std::uint32_t) p[0] | (std::uint32_t) p[1] << 8;
}

std::uint32_t littleEndian32 (const unsigned char* p) noexcept
{
    return littleEndian16 (p) | littleEndian16 (p + 2) << 16;
}

struct Layout
{
    int channels = 0, bits = 0;
    bool isFloat = false;
    juce::int64 dataStart = 0, frames = 0;

    // Bytes for one sample of every channel: 24-bit stereo gives 2 * 24 / 8 = 6.
    int frameBytes() const noexcept { return channels * bits / 8; }
};

// The format and the place of the samples, from the chunks up to the first "data" chunk; nothing
// for a file this reading does not take.
std::optional<Layout> readLayout (juce::InputStream& in)
{
    unsigned char riff[12];
    if (in.read (riff, 12) != 12 || std::memcmp (riff, "RIFF", 4) != 0 || std::memcmp (riff + 8, "WAVE", 4) != 0)
        return {};

    std::optional<Layout> layout;
    // Ends at the data chunk, or with no layout once a whole chunk header can no longer be read.
    for (;;)
    {
        unsigned char header[8];
        if (in.read (header, 8) != 8)
            return {};
        const auto size = (juce::int64) littleEndian32 (header + 4);
        // Remembered because the fmt branch may read only part of its chunk; the skip to the next
        // chunk counts from here, not from the current position.
        const auto start = in.getPosition();

        if (std::memcmp (header, "fmt ", 4) == 0)
        {
            // Tag, channels, rate, bytes per second, frame size, bits; an extensible format's
            // sub-format starts at 24 with the tag it stands for.
            unsigned char fmt[40] = {};
            if (size < 16 || in.read (fmt, (int) juce::jmin<juce::int64> (size, 40)) < 16)
                return {};
            auto tag = littleEndian16 (fmt);
            if (tag == 0xfffe)
            {
                if (size < 40)
                    return {};
                tag = littleEndian16 (fmt + 24);
            }
            Layout l;
            l.channels = (int) littleEndian16 (fmt + 2);
            l.bits = (int) littleEndian16 (fmt + 14);
            l.isFloat = tag == 3;
            const bool known = (tag == 1 && (l.bits == 16 || l.bits == 24)) || (l.isFloat && l.bits == 32);
            // The declared frame size must equal the packed one, so 24-bit stereo samples stored
            // in four bytes each (8 against 6) are refused. This also guarantees a non-zero
            // divisor for the frame count below.
            if (! known || l.channels < 1 || l.channels > 2 || (int) littleEndian16 (fmt + 12) != l.frameBytes())
                return {};
            layout = l;
        }
        else if (std::memcmp (header, "data", 4) == 0)
        {
            // Without a preceding fmt chunk the frame size is unknown.
            if (! layout)
                return {};
            layout->dataStart = start;
            // The division drops an incomplete last frame: 1003 bytes of 16-bit stereo make 250
            // frames.
            layout->frames = size / layout->frameBytes();
            return layout;
        }

        // RIFF pads chunks to an even length that the size field leaves out: a chunk of 5 bytes
        // starting at 20 is followed by one at 26.
        if (! in.setPosition (start + size + (size & 1)))
            return {};
    }
}

// Decoded as JUCE's reader decodes: an integer sample as the top bytes of a 32-bit one, over
// 0x7fffffff; a float sample as its bytes stand. The channel count and sample size are
// compile-time constants so that the compiler runs the integer loops in vector registers.
using Decoder = void (*) (const unsigned char* in, float* const* out, int frames);

template <int channels, int bytes, bool isFloat>
void decode (const unsigned char* in, float* const* out, int frames) noexcept
{
    // 0x7fffffff rounds to 2^31 as a float, so the scale is exactly 2^-31 and the most negative
    // integer becomes -1.0.
    constexpr float scale = 1.0f / (float) 0x7fffffff;
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
        {
            const auto* p = in + (i * channels + ch) * bytes;
            std::uint32_t value = 0;
            // Shifts the sample to the top of the word, which puts its sign bit in bit 31. For 16
            // bits the shifts are 16 and 24, so 0x4000 becomes 0x40000000 and decodes to 0.5;
            // four-byte floats start at shift 0 and keep their bits.
            for (int b = 0; b < bytes; ++b)
                value |= (std::uint32_t) p[b] << (8 * (4 - bytes + b));
            if constexpr (isFloat)
            {
                float sample;
                std::memcpy (&sample, &value, sizeof sample);
                out[ch][i] = sample;
            }
            else
                out[ch][i] = (float) (std::int32_t) value * scale;
        }
}

Decoder decoderFor (const Layout& layout) noexcept
{
    const bool mono = layout.channels == 1;
    if (layout.isFloat)
        return mono ? decode<1, 4, true> : decode<2, 4, true>;
    if (layout.bits == 16)
        return mono ? decode<1, 2, false> : decode<2, 2, false>;
    // Only 24-bit integers are left here, since readLayout() admits no other format.
    return mono ? decode<1, 3, false> : decode<2, 3, false>;
}

class WavFileSource final : public AudioSource
{
public:
    WavFileSource (std::unique_ptr<juce::FileInputStream> s, const Layout& l, double r)
        : stream (std::move (s)), layout (l), decoder (decoderFor (l)), rate (r)
    {
    }

    int getNumChannels() const override { return layout.channels; }
    double getSampleRate() const override { return rate; }
    juce::int64 getLength() const override { return layout.frames; }

    // Position counts frames, not bytes. The caller must keep the range within getLength(), as
    // bytes following the data chunk would be decoded like samples, and dest needs room for
    // numSamples in each channel. Decoding starts only after the full byte count has arrived, so a
    // failed read leaves dest unchanged.
    bool read (juce::AudioBuffer<float>& dest, int numSamples, juce::int64 position) override
    {
        const auto size = (size_t) numSamples * (size_t) layout.frameBytes();
        // Grows the scratch block only when needed, so equal-sized reads reuse it.
        bytes.ensureSize (size);
        if (! stream->setPosition (layout.dataStart + position * layout.frameBytes())
            || stream->read (bytes.getData(), size) != (juce::int64) size)
            return false;
        decoder (static_cast<const unsigned char*> (bytes.getData()), dest.getArrayOfWritePointers(), numSamples);
        return true;
    }

private:
    std::unique_ptr<juce::FileInputStream> stream;
    Layout layout;
    Decoder decoder;
    double rate;
    juce::MemoryBlock bytes;
};
} // namespace

std::unique_ptr<AudioSource> openWavFileSource (const juce::File& file, const juce::AudioFormatReader& reader)
{
    auto stream = std::make_unique<juce::FileInputStream> (file);
    if (! stream->openedOk())
        return nullptr;
    const auto layout = readLayout (*stream);
    // The last condition compares the end of the samples with the real file length, so a truncated
    // file is turned down here instead of failing during a read.
    if (! layout || layout->channels != (int) reader.numChannels || layout->bits != (int) reader.bitsPerSample
        || layout->isFloat != reader.usesFloatingPointData || layout->frames != reader.lengthInSamples
        || layout->dataStart + layout->frames * layout->frameBytes() > stream->getTotalLength())
        return nullptr;
    // The rate comes from the reader because readLayout() doesn't extract it; the reader itself is
    // not kept.
    return std::make_unique<WavFileSource> (std::move (stream), *layout, reader.sampleRate);
}
} // namespace brimlow
