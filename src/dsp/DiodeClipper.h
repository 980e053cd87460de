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

// Input range of every clip table (V).
inline constexpr double kClipRangeLow = -10.0;
inline constexpr double kClipRangeHigh = 10.0;

struct DiodeModel
{
    double Is; // saturation current (A)
    double n;  // ideality factor
    double Vt; // thermal voltage (V)
    double R;  // series resistance of one diode (ohm)
};

// Diode set A: "Default" and "Hot".
inline constexpr DiodeModel kDiodeSetA { 5.4e-9, 1.9509999752044678, 0.024399999529123306, 9300.0 };
// Diode set B: "Fat".
inline constexpr DiodeModel kDiodeSetB { 2.96671e-13, 1.8216099739074707, 0.02710000053048134, 0.00957677 };

inline constexpr int kEquivalentCurrentStepLimit = 1000;

// Saturation current of one diode standing in for two identical diodes in series.
// stepsTaken (optional) receives the number of Newton updates made.
double equivalentSeriesSaturationCurrent (double Is, double n, double Vt, int limit, int* stepsTaken = nullptr);

// Capacitor coefficient F = I / (I + 1), I = tan(pi * fcap / rate) with fcap as the filters' ceiling.
double capacitorCoefficient (double designRate);

// Linear interpolation in a clip table spanning -10 ... 10; inputs outside hold the end values,
// and NaN reads the low end, so that no float can index outside the table.
inline float lookupClipTable (const ClipTable& table, float x)
{
    constexpr int n = kClipTableSize;
    constexpr float lowF = static_cast<float> (kClipRangeLow);
    constexpr float highF = static_cast<float> (kClipRangeHigh);
    constexpr float scale = static_cast<float> (n - 1) / (highF - lowF);
    const float xc = x > lowF ? (x < highF ? x : highF) : lowF;
    const float pos = (xc - lowF) * scale;
    const int i = static_cast<int> (pos);
    const float f = pos - static_cast<float> (i);
    const float left = i < n ? table[static_cast<size_t> (i)] : 0.0f;
    const float right = i + 1 < n ? table[static_cast<size_t> (i + 1)] : 0.0f;
    return (1.0f - f) * left + f * right;
}

// Start values for the per-sample solve: the solution v of v + k sinh(v / (n Vt)) = h without the
// capacitor's history, on an even grid of h over -12 ... 12 V (the op-amp swing and the capacitor
// state stay well inside). From there the first Newton step nearly always meets the tolerance; from
// the clip table it takes two to four steps, and now and then tens.
inline constexpr int kStartTableSize = 4096;
inline constexpr double kStartRange = 12.0;
using StartTable = std::array<float, kStartTableSize>;

inline double startTablePoint (int i)
{
    return -kStartRange + (2.0 * kStartRange / (kStartTableSize - 1)) * static_cast<double> (i);
}

// Linear interpolation; any input, NaN included, reads a point inside the table.
inline double lookupStartTable (const StartTable& table, double h)
{
    constexpr double scale = (kStartTableSize - 1) / (2.0 * kStartRange);
    constexpr double last = kStartTableSize - 1;
    double pos = (h + kStartRange) * scale;
    pos = pos > 0.0 ? pos : 0.0;
    pos = pos < last ? pos : last;
    const int i = std::min (static_cast<int> (pos), kStartTableSize - 2);
    const double f = pos - static_cast<double> (i);
    const double left = table[static_cast<size_t> (i)];
    return left + f * (static_cast<double> (table[static_cast<size_t> (i + 1)]) - left);
}

// Table points: -10 + (20 / N) i in single precision (spaced 20 / N, while lookup spreads the N
// entries over the whole range).
inline float clipTablePoint (int i)
{
    constexpr float lowF = static_cast<float> (kClipRangeLow);
    constexpr float step = (static_cast<float> (kClipRangeHigh) - lowF) / static_cast<float> (kClipTableSize);
    return lowF + step * static_cast<float> (i);
}

// One diode clipper record: diode model, series resistance, capacitor coefficient, state and table.
class DiodeClipperSolver
{
public:
    // Loads a diode model and series resistance with state 0; the capacitor coefficient is kept, a
    // start table is dropped.
    void setDiode (double saturationCurrent, double ideality, double thermalVoltage, double resistance)
    {
        Is = saturationCurrent;
        n = ideality;
        Vt = thermalVoltage;
        R = resistance;
        s = 0.0;
        start = nullptr;
        updateConstants();
    }

    // F = I / (I + 1) of the capacitor (see capacitorCoefficient). Drops a start table.
    void setCapacitorCoefficient (double f)
    {
        F = f;
        start = nullptr;
        updateConstants();
    }

    // Solves the start table for this record's diode, resistance and capacitor coefficient.
    void buildStartTable (StartTable& out) const;

    // With a start table (built for this record, and outliving every copy of it) solve() starts
    // from it instead of the clip table: the same roots to within the tolerance, in fewer steps.
    void useStartTable (const StartTable* table) { start = table; }
    bool hasStartTable() const { return start != nullptr; }

    // Solves every table point upwards from -10 V, each from a start value of 0, carrying the state
    // from point to point; the record keeps the state of the last point.
    void buildClipTable();

    // buildClipTable() for up to four records at once, two to a register pair and both pairs in
    // step, with one exp in place of sinh and cosh (see Newton::step): a few times faster, and equal
    // to buildClipTable() to within float rounding (the tests hold them to it).
    static void buildClipTables (DiodeClipperSolver* const* records, int count);

    float lookup (float x) const { return lookupClipTable (table, x); }

    // One clipped sample: Newton from the start table, or else the clip table, on the unclamped input.
    float solve (float x) { return static_cast<float> (solveEquation<true> (x, startValue (*this, table, x))); }

    // The same solve with the library's sinh and cosh throughout: the reference for solve().
    float solveReference (float x) { return static_cast<float> (solveEquation<false> (x, lookup (x))); }

    // Two records' solves in step, for two channels at once: the same results as two solve() calls.
    static void solvePair (DiodeClipperSolver& a, float xa, float& ya, DiodeClipperSolver& b, float xb, float& yb)
    {
        Lane la = a.lane(), lb = b.lane();
        solvePair (la, xa, ya, lb, xb, yb);
        a.s = la.s;
        b.s = lb.s;
    }

    // What a solve reads and advances, copied out of a record so that a block of samples can keep it
    // in registers; the table stays where it is. Its Newton steps are the record's own.
    struct Lane
    {
        double F, s, k, nVt, slope, invNVt, halfK, halfSlope;
        const ClipTable* table;
        const StartTable* start;

        VELMORA_ALWAYS_INLINE float solve (float x)
        {
            Newton newton (*this, x, startValue (*this, *table, x));
            while (! newton.done)
                newton.step<true> (*this);
            return static_cast<float> (newton.finish (*this));
        }
    };

    Lane lane() const { return { F, s, k, nVt, slope, invNVt, halfK, halfSlope, &table, start }; }
    void setState (const Lane& l) { s = l.s; }

    // Two lanes' solves: both Newton loops run side by side while both are busy, then the one left
    // finishes alone. Each lane takes exactly the steps it would take on its own.
    VELMORA_ALWAYS_INLINE static void solvePair (Lane& a, float xa, float& ya, Lane& b, float xb, float& yb)
    {
        Newton na (a, xa, startValue (a, *a.table, xa));
        Newton nb (b, xb, startValue (b, *b.table, xb));
        while (! (na.done || nb.done))
        {
            na.step<true> (a);
            nb.step<true> (b);
        }
        while (! na.done)
            na.step<true> (a);
        while (! nb.done)
            nb.step<true> (b);
        ya = static_cast<float> (na.finish (a));
        yb = static_cast<float> (nb.finish (b));
    }

    // v + 2 F R Is sinh(v / (n Vt)) = F (x - s) + s by Newton's method from vs; advances s.
    template <bool fast>
    double solveEquation (double x, double vs)
    {
        Newton newton (*this, x, vs);
        while (! newton.done)
            newton.step<fast> (*this);
        return newton.finish (*this);
    }

    double getSaturationCurrent() const { return Is; }
    double getIdeality() const { return n; }
    double getThermalVoltage() const { return Vt; }
    double getResistance() const { return R; }
    double getCapacitorCoefficient() const { return F; }
    double getState() const { return s; }
    const ClipTable& getTable() const { return table; }

private:
    // Where a solve of x starts: the start table at the equation's right-hand side, or the clip
    // table at x.
    template <class Record>
    VELMORA_ALWAYS_INLINE static double startValue (const Record& r, const ClipTable& clipTable, float x)
    {
        if (r.start != nullptr)
            return lookupStartTable (*r.start, r.F * (static_cast<double> (x) - r.s) + r.s);
        return lookupClipTable (clipTable, x);
    }

    // One solve in progress: stops when a step moves less than 1e-5 or after 100 further steps.
    struct Newton
    {
        template <class Record>
        VELMORA_ALWAYS_INLINE Newton (const Record& r, double x, double vs) : h (r.F * (x - r.s) + r.s), v (vs), next (vs) {}

        // The fast form takes sinh and cosh from one exp(u) and folds 1/exp(u) into the Newton
        // fraction (numerator and denominator times exp(u)), leaving one division per step; it
        // matches the library form to within float rounding. Beyond |u| = 350 (e^2u would
        // overflow) it uses the library form.
        template <bool fast, class Record>
        VELMORA_ALWAYS_INLINE void step (const Record& r)
        {
            constexpr double tolerance = static_cast<double> (1e-5f);
            constexpr double fastArgumentLimit = 350.0;
            if (fast && std::abs (v * r.invNVt) < fastArgumentLimit)
            {
                const double e = std::exp (v * r.invNVt);
                const double e2 = e * e;
                next = v - ((h - v) * e - r.halfK * (e2 - 1.0)) / (-e - r.halfSlope * (e2 + 1.0));
            }
            else
            {
                const double u = v / r.nVt;
                next = v - (h - r.k * std::sinh (u) - v) / (-1.0 - r.slope * std::cosh (u));
            }

            if (std::abs (next - v) < tolerance || steps >= stepLimit)
            {
                done = true;
                return;
            }
            ++steps;
            v = next;
        }

        template <class Record>
        VELMORA_ALWAYS_INLINE double finish (Record& r) const
        {
            r.s = 2.0 * next - r.s;
            return next;
        }

        double h;
        double v;
        double next;
        int steps = 0;
        bool done = false;
    };

    void updateConstants()
    {
        k = 2.0 * F * R * Is;
        nVt = n * Vt;
        slope = k / nVt;
        invNVt = 1.0 / nVt;
        halfK = 0.5 * k;
        halfSlope = 0.5 * slope;
    }

    double Is = 0.0;
    double n = 1.0;
    double Vt = 0.025;
    double R = 0.0;
    double F = 0.0;
    double s = 0.0;
    static constexpr int stepLimit = 100;

    // Derived from the above: 2 F R Is, n Vt, and what the Newton step uses of them.
    double k = 0.0;
    double nVt = 0.025;
    double slope = 0.0;
    double invNVt = 40.0;
    double halfK = 0.0;
    double halfSlope = 0.0;

    ClipTable table {};
    const StartTable* start = nullptr;
};

// Fills out from two side tables: inputs with the sign bit clear (0 included) read the positive side.
void buildAsymmetricTable (const DiodeClipperSolver& positive, const DiodeClipperSolver& negative, ClipTable& out);

// "Hot" clipper: one diode on positive swings, two in series on negative ones, played back from a
// table and followed by a 5 Hz DC blocker that removes the offset the asymmetry leaves.
struct AsymmetricClipTable
{
    double fs = 44100.0;
    DiodeClipperSolver positive;
    DiodeClipperSolver negative;
    ClipTable table {};
    OnePoleSection dcBlock;

    void buildAsymmetricTable() { velmora::buildAsymmetricTable (positive, negative, table); }

    float lookup (float x) const { return lookupClipTable (table, x); }

    float process (float x) { return dcBlock.highpass (lookup (x)); }
};

} // namespace velmora
