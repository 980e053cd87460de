#pragma once

// Anti-parallel diode clipper with its series resistance and capacitor, solved with Newton's
// method (DiodeClipperSolver), and the two-sided table used by the asymmetric "Hot" clipper.

#include "dsp/OnePoleSection.h"
#include "dsp/WideMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace brimlow
{

// Entries of every clip table: int((|lo| + 1 + hi) / 0.01) for the fixed range -10 ... 10 V.
inline constexpr int clipTableLength = 2100;
using ClipTable = std::array<float, clipTableLength>;

// What a record without a table of its own reads: zeros.
inline constexpr ClipTable emptyClipTable {};

// Input range of every clip table (V).
inline constexpr double clipRangeLow = -10.0;
inline constexpr double clipRangeHigh = 10.0;

struct DiodeModel
{
    double Is; // saturation current (A)
    double n;  // ideality factor
    double Vt; // thermal voltage (V)
    double R;  // series resistance of one diode (ohm)
};

// Diode set A: "Default" and "Hot".
inline constexpr DiodeModel diodeSetA { 5.4e-9, 1.9509999752044678, 0.024399999529123306, 9300.0 };
// Diode set B: "Fat".
inline constexpr DiodeModel diodeSetB { 2.96671e-13, 1.8216099739074707, 0.02710000053048134, 0.00957677 };

inline constexpr int equivalentCurrentStepLimit = 1000;

// Saturation current of one diode standing in for two identical diodes in series.
// stepsTaken (optional) receives the number of Newton updates made.
double equivalentSeriesSaturationCurrent (double Is, double n, double Vt, int limit, int* stepsTaken = nullptr);

// Capacitor coefficient F = I / (I + 1), I = tan(pi * fcap / rate) with fcap as the filters' ceiling.
double capacitorCoefficient (double designRate);

// Linear interpolation in a clip table spanning -10 ... 10; inputs outside hold the end values,
// and NaN reads the low end, so that no float can index outside the table.
inline float lookupClipTable (const ClipTable& table, float x)
{
    constexpr int n = clipTableLength;
    constexpr float lowF = static_cast<float> (clipRangeLow);
    constexpr float highF = static_cast<float> (clipRangeHigh);
    constexpr float scale = static_cast<float> (n - 1) / (highF - lowF);
    const float xc = x > lowF ? (x < highF ? x : highF) : lowF;
    const float pos = (xc - lowF) * scale;
    const int i = static_cast<int> (pos);
    const float f = pos - static_cast<float> (i);
    const float left = i < n ? table[static_cast<size_t> (i)] : 0.0f;
    const float right = i + 1 < n ? table[static_cast<size_t> (i + 1)] : 0.0f;
    return (1.0f - f) * left + f * right;
}

// Roots of the clipper's equation v + k sinh(v / (n Vt)) = h without the capacitor's history, held
// as a Taylor series of v(h) at each point of an even grid over -12 ... 12 V (the op-amp swing and
// the capacitor state stay well inside). Read at the nearest point, the fifth-degree series meets
// the root to about 2e-11 V, closer than Newton's method with its 1e-5 stopping step does, in a
// short chain of multiplies and adds that needs neither exp nor a division.
inline constexpr int rootTableLength = 2048;
inline constexpr double rootRange = 12.0;
inline constexpr double rootSpacing = 2.0 * rootRange / (rootTableLength - 1);

// The series in grid steps: v(point + u * rootSpacing) = c0 + c1 u + ... + c5 u^5, |u| <= 1/2.
struct RootSeries
{
    double c[6];
};
using RootTable = std::array<RootSeries, rootTableLength>;

inline double rootTablePoint (int i)
{
    return -rootRange + rootSpacing * static_cast<double> (i);
}

// Position of h on the grid, in steps from its first point.
inline double rootTablePosition (double h)
{
    return (h + rootRange) * (1.0 / rootSpacing);
}

// The nearest grid point to a position and the position's offset from it, in steps. Adding
// 1.5 * 2^52 rounds to an integer and leaves it in the low bits, so the point's number is those bits
// less the constant's: a number beyond the table for every position outside [-0.5, size - 0.5)
// (a negative one wraps round) and for NaN. So one comparison tells whether the table holds the
// position, and every position it holds lies within half a step of its point.
struct RootTablePlace
{
    std::uint64_t point;
    double u;
};

BRIMLOW_ALWAYS_INLINE RootTablePlace rootTablePlace (double position)
{
    constexpr double shifter = 6755399441055744.0;
    const double t = position + shifter;
    return { bitsOf (t) - bitsOf (shifter), position - (t - shifter) };
}

// The series of a point at offset u; paired terms (Estrin's scheme) keep the chain of dependent
// operations short.
BRIMLOW_ALWAYS_INLINE double evaluateRootSeries (const RootSeries& series, double u)
{
    const double* c = series.c;
    const double u2 = u * u;
    const double u4 = u2 * u2;
    return (c[0] + c[1] * u) + (u2 * (c[2] + c[3] * u) + u4 * (c[4] + c[5] * u));
}

// The root at h; only for the h the table holds (see rootTablePlace).
inline double evaluateRootTable (const RootTable& table, double h)
{
    const RootTablePlace place = rootTablePlace (rootTablePosition (h));
    return evaluateRootSeries (table[static_cast<size_t> (place.point)], place.u);
}

// One Newton step on v + k sinh(v / (n Vt)) = h from v, for plain values and pairs alike. The
// library form takes sh = sinh(v / (n Vt)) and ch = cosh(v / (n Vt)), slope = k / (n Vt).
template <class V>
BRIMLOW_ALWAYS_INLINE V newtonStep (V v, V h, V k, V slope, V sh, V ch)
{
    return v - (h - k * sh - v) / (-1.0 - slope * ch);
}

// The fast form takes sinh and cosh from e = exp(v / (n Vt)) and folds 1/e into the fraction
// (numerator and denominator times e), leaving one division; halfK = k / 2, halfSlope = slope / 2.
// It matches the library form to within float rounding while e^2 stays finite.
template <class V>
BRIMLOW_ALWAYS_INLINE V fastNewtonStep (V v, V h, V halfK, V halfSlope, V e)
{
    const V e2 = e * e;
    return v - ((h - v) * e - halfK * (e2 - 1.0)) / (-e - halfSlope * (e2 + 1.0));
}

// Table points: -10 + (20 / N) i in single precision (spaced 20 / N, while lookup spreads the N
// entries over the whole range).
inline float clipTablePoint (int i)
{
    constexpr float lowF = static_cast<float> (clipRangeLow);
    constexpr float step = (static_cast<float> (clipRangeHigh) - lowF) / static_cast<float> (clipTableLength);
    return lowF + step * static_cast<float> (i);
}

// One diode clipper record: diode model, series resistance, capacitor coefficient and state, and
// the tables it reads. The tables live outside the record (a bank's records share theirs with every
// channel that loads them, so that a load copies no table); a record only points at them.
class DiodeClipperSolver
{
public:
    // Loads a diode model and series resistance with state 0; the capacitor coefficient is kept, a
    // root table is dropped.
    void setDiode (double saturationCurrent, double ideality, double thermalVoltage, double resistance)
    {
        Is = saturationCurrent;
        n = ideality;
        Vt = thermalVoltage;
        R = resistance;
        s = 0.0;
        roots = nullptr;
        updateConstants();
    }

    // F = I / (I + 1) of the capacitor (see capacitorCoefficient). Drops a root table.
    void setCapacitorCoefficient (double f)
    {
        F = f;
        roots = nullptr;
        updateConstants();
    }

    // Solves the root table for this record's diode, resistance and capacitor coefficient.
    void buildRootTable (RootTable& out) const;

    // buildRootTable() for up to maxSideBySide records at once, point by point across the tables
    // (the same tables, in about half the time).
    static void buildRootTables (const DiodeClipperSolver* const* records, RootTable* const* out, int count);

    // With a root table (built for this record, and outliving every copy of it) solve() reads the
    // root from it instead of running Newton's method from the clip table: the same roots to well
    // within the method's tolerance. Inputs beyond the table still take Newton's method.
    void useRootTable (const RootTable* rootTable) { roots = rootTable; }
    bool hasRootTable() const { return roots != nullptr; }
    const RootTable* getRootTable() const { return roots; }

    // Solves every table point upwards from -10 V, each from a start value of 0, carrying the state
    // from point to point, into storage, which the record then reads (it must outlive every copy of
    // the record); the record keeps the state of the last point.
    void buildClipTable (ClipTable& storage);

    // buildClipTable() for up to six records at once, two to a register pair and the pairs in step,
    // with one exp in place of sinh and cosh (see Newton::step), and the long first walk of each
    // solve down the exponential taken in one go where it has a closed form: many times faster, and
    // equal to buildClipTable() to within float rounding (the tests hold them to it). The build
    // waits on its chains of dependent steps, so three pairs take hardly longer than two.
    static constexpr int maxSideBySide = 6;
    static void buildClipTables (DiodeClipperSolver* const* records, ClipTable* const* storage, int count);

    // Reads a table built for this record (see buildClipTable).
    void useClipTable (const ClipTable* clipTable) { table = clipTable; }

    float lookup (float x) const { return lookupClipTable (*table, x); }

    // One clipped sample: from the root table, or else by Newton from the clip table, on the
    // unclamped input.
    float solve (float x)
    {
        Lane l = lane();
        const float y = l.solve (x);
        s = l.s;
        return y;
    }

    // The same solve with the library's sinh and cosh throughout: the reference for solve().
    float solveReference (float x) { return static_cast<float> (solveEquation<false> (x, lookup (x))); }

    // What a solve reads and advances, copied out of a record so that a block of samples can keep it
    // in registers; the tables stay where they are. Its solves are the record's own.
    struct Lane
    {
        double F, s, k, nVt, slope, invNVt, halfK, halfSlope, rootX, rootS;
        const ClipTable* table;
        const RootTable* roots;

        // v + k sinh(v / (n Vt)) = F (x - s) + s from the root table where it reaches, else by
        // Newton from the clip table at x; advances s. The right-hand side goes straight to its
        // grid position, F x / spacing + (1 - F) s / spacing + the offset, so that the chain from
        // one sample's state to the next is a few multiplies and adds.
        BRIMLOW_ALWAYS_INLINE float solve (float x)
        {
            const double position = (static_cast<double> (x) * rootX + rootTablePosition (0.0)) + s * rootS;
            const RootTablePlace place = rootTablePlace (position);
            double v;
            if (roots != nullptr && place.point < static_cast<std::uint64_t> (rootTableLength)) // NaN takes Newton's method
            {
                v = evaluateRootSeries ((*roots)[static_cast<size_t> (place.point)], place.u);
            }
            else
            {
                Newton newton (*this, x, lookupClipTable (*table, x));
                while (! newton.done)
                    newton.step<true> (*this);
                v = newton.next;
            }
            s = nextState (s, v);
            return static_cast<float> (v);
        }
    };

    Lane lane() const { return { F, s, k, nVt, slope, invNVt, halfK, halfSlope, rootX, rootS, table, roots }; }
    void setState (const Lane& l) { s = l.s; }
    void setState (double state) { s = state; }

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
    const ClipTable& getTable() const { return *table; }

private:
    template <int pairs>
    static void buildSideBySide (DiodeClipperSolver* const* lane, ClipTable* const* out);

    // The capacitor's state after a solve that found v (also for pairs).
    template <class V>
    BRIMLOW_ALWAYS_INLINE static V nextState (V s, V v) { return 2.0 * v - s; }

    // A solve stops when a step moves less than this, or after stepLimit further steps; the fast
    // step serves while |v / (n Vt)| stays below fastArgumentLimit (e^2u would overflow beyond).
    static constexpr double tolerance = static_cast<double> (1e-5f);
    static constexpr double fastArgumentLimit = 350.0;

    // One solve in progress: stops when a step moves less than 1e-5 or after 100 further steps.
    struct Newton
    {
        template <class Record>
        BRIMLOW_ALWAYS_INLINE Newton (const Record& r, double x, double vs) : h (r.F * (x - r.s) + r.s), v (vs), next (vs) {}

        // The fast form (see fastNewtonStep) where it serves, else the library form.
        template <bool fast, class Record>
        BRIMLOW_ALWAYS_INLINE void step (const Record& r)
        {
            if (fast && std::abs (v * r.invNVt) < fastArgumentLimit)
            {
                next = fastNewtonStep (v, h, r.halfK, r.halfSlope, std::exp (v * r.invNVt));
            }
            else
            {
                const double u = v / r.nVt;
                next = newtonStep (v, h, r.k, r.slope, std::sinh (u), std::cosh (u));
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
        BRIMLOW_ALWAYS_INLINE double finish (Record& r) const
        {
            r.s = nextState (r.s, next);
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
        rootX = F / rootSpacing;
        rootS = (1.0 - F) / rootSpacing;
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
    double rootX = 0.0;             // F / rootSpacing
    double rootS = 1.0 / rootSpacing; // (1 - F) / rootSpacing

    const ClipTable* table = &emptyClipTable;
    const RootTable* roots = nullptr;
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
    const ClipTable* table = &emptyClipTable; // lives outside, as the records' tables do
    OnePoleSection dcBlock;

    // Fills storage from the two sides and reads it from then on.
    void buildAsymmetricTable (ClipTable& storage)
    {
        brimlow::buildAsymmetricTable (positive, negative, storage);
        table = &storage;
    }

    float lookup (float x) const { return lookupClipTable (*table, x); }

    float process (float x) { return dcBlock.highpass (lookup (x)); }
};

} // namespace brimlow
