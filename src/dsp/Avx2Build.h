#pragma once

// The circuit's per-sample loop is compiled twice on x86-64: for the baseline every such processor
// has, and for AVX2, which does the same float arithmetic in fewer instructions (three-operand
// forms, wider shuffles). Fused multiply-add stays off in both, so both give the same bits; each
// call takes the AVX2 build where the processor has it.

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
 #define BRIMLOW_AVX2_BUILD 1
 #define BRIMLOW_AVX2_TARGET __attribute__ ((target ("avx2")))
#else
 #define BRIMLOW_AVX2_BUILD 0
 #define BRIMLOW_AVX2_TARGET
#endif

namespace brimlow
{
// Whether calls take the AVX2 build: the processor has AVX2 and it is allowed (by default).
bool useAvx2Build() noexcept;

// Any thread; for comparing the two builds.
void allowAvx2Build (bool allowed) noexcept;
} // namespace brimlow
