#pragma once

// Anti-parallel diode clipper with its series resistance and capacitor, solved with Newton's
// method (DiodeClipperSolver), and the two-sided table used by the asymmetric "Hot" clipper.

#include "dsp/OnePoleSection.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora
{

// Entries of every clip table: int((|lo| + 1 + hi) / 0.01) for the fixed range -10 ... 10 V.
inline constexpr int kClipTableSize = 2100;
using ClipTable = std::array<float, kClipTableSize>;

inline constexpr double kClipRangeLow = -10.0;
inline constexpr double kClipRangeHigh = 10.0;

struct DiodeModel
{
    double Is; // saturation current (A)
    double n;  // ideality factor
    double Vt; // thermal voltage (V)
    double R;  // series resistance of one diode (ohm)
};

// Silicon pair of "Default" and "Hot".
inline constexpr DiodeModel kDiodeSetA { 5.4e-9, 1.9509999752044678, 0.024399999529123306, 9300.0 };
// Low-leakage pair of "Fat".
inline constexpr DiodeModel kDiodeSetB { 2.96671e-13, 1.8216099739074707, 0.02710000053048134, 0.00957677 };

inline constexpr int kEquivalentCurrentStepLimit = 1000;

// Saturation current of one diode standing in for two identical diodes in series.
// stepsTaken (optional) receives the number of Newton updates made.
double equivalentSeriesSaturationCurrent (double Is, double n, double Vt, int limit, int* stepsTaken = nullptr);

// Capacitor coefficient F = I / (I + 1), I = tan(pi * fcap / rate) with fcap as the filters' ceiling.
double capacitorCoefficient (double designRate);

// Linear interpolation in a clip table spanning [lo, hi]; inputs outside hold the end values.
inline float lookupClipTable (const ClipTable& table, double lo, double hi, float x)
{
    constexpr int n = kClipTableSize;
    const float lowF = static_cast<float> (lo);
    const float highF = static_cast<float> (hi);
    const float xc = std::min (std::max (x, lowF), highF);
    const float pos = (xc - lowF) * (static_cast<float> (n - 1) / (highF - lowF));
    const int i = static_cast<int> (pos);
    const float f = pos - static_cast<float> (i);
    const float left = i < n ? table[static_cast<size_t> (i)] : 0.0f;
    const float right = i + 1 < n ? table[static_cast<size_t> (i + 1)] : 0.0f;
    return (1.0f - f) * left + f * right;
}

struct DiodeClipperSolver
{
    double Is = 0.0;
    double n = 1.0;
    double Vt = 0.025;
    double R = 0.0;
    double F = 0.0; // capacitor coefficient, set by the channel's design
    double s = 0.0; // trapezoidal capacitor state
    double lo = kClipRangeLow;
    double hi = kClipRangeHigh;
    int stepLimit = 100;
    ClipTable table {};

    // Loads a diode model and resistance, with state 0 and the range -10 ... 10. F is kept.
    void setDiode (double saturationCurrent, double ideality, double thermalVoltage, double resistance)
    {
        Is = saturationCurrent;
        n = ideality;
        Vt = thermalVoltage;
        R = resistance;
        s = 0.0;
        lo = kClipRangeLow;
        hi = kClipRangeHigh;
    }

    // Solves every table point upwards from lo, each from a start value of 0, carrying s.
    void buildClipTable();

    float lookup (float x) const { return lookupClipTable (table, lo, hi, x); }

    // One clipped sample: Newton from the table value, on the unclamped input.
    float solve (float x) { return static_cast<float> (solveEquation<true> (x, lookup (x))); }

    // The same solve with the library's sinh and cosh throughout: the reference for solve().
    float solveReference (float x) { return static_cast<float> (solveEquation<false> (x, lookup (x))); }

    // v + 2 F R Is sinh(v / (n Vt)) = F (x - s) + s by Newton's method from vs; advances s.
    // The fast form takes sinh and cosh from one exp(u) and folds the 1/exp(u) into the Newton
    // fraction (numerator and denominator times exp(u)), leaving one division per step. Its results
    // match the library form to within float rounding; beyond |u| = 350 it uses the library form.
    template <bool fast>
    double solveEquation (double x, double vs)
    {
        constexpr double tolerance = static_cast<double> (1e-5f);
        constexpr double fastArgumentLimit = 350.0;
        const double h = F * (x - s) + s;
        const double k = 2.0 * F * R * Is;
        const double nVt = n * Vt;
        const double slope = k / nVt;
        const double invNVt = 1.0 / nVt;
        const double halfK = 0.5 * k;
        const double halfSlope = 0.5 * slope;

        double v = vs;
        double next = v;
        int steps = 0;
        for (;;)
        {
            if (fast && std::abs (v * invNVt) < fastArgumentLimit)
            {
                const double e = std::exp (v * invNVt);
                const double e2 = e * e;
                next = v - ((h - v) * e - halfK * (e2 - 1.0)) / (-e - halfSlope * (e2 + 1.0));
            }
            else
            {
                const double u = v / nVt;
                next = v - (h - k * std::sinh (u) - v) / (-1.0 - slope * std::cosh (u));
            }

            if (std::abs (next - v) < tolerance || steps >= stepLimit)
                break;
            ++steps;
            v = next;
        }

        s = 2.0 * next - s;
        return next;
    }
};

// Fills out from two side tables: inputs with the sign bit clear (0 included) read the positive side.
void buildAsymmetricTable (const DiodeClipperSolver& positive, const DiodeClipperSolver& negative,
                           double lo, double hi, ClipTable& out);

// "Hot" clipper: one diode on positive swings, two in series on negative ones, played back from a
// table and followed by a 5 Hz DC blocker that removes the offset the asymmetry leaves.
struct AsymmetricClipTable
{
    double fs = 44100.0;
    DiodeClipperSolver positive;
    DiodeClipperSolver negative;
    double lo = kClipRangeLow;
    double hi = kClipRangeHigh;
    ClipTable table {};
    OnePoleSection dcBlock;

    void buildAsymmetricTable() { velmora::buildAsymmetricTable (positive, negative, lo, hi, table); }

    float lookup (float x) const { return lookupClipTable (table, lo, hi, x); }

    float process (float x) { return dcBlock.highpass (lookup (x)); }
};

} // namespace velmora
