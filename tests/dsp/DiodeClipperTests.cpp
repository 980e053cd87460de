#include "dsp/ClipTableBank.h"
#include "dsp/DiodeClipper.h"

#include "support/Signals.h"

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <memory>

#include <algorithm>

namespace brimlow
{
namespace
{

// Storage for the tables of the records built here; it lasts as long as the test program, as
// every copy of the records may point into it.
ClipTable& newTableStorage()
{
    static std::deque<ClipTable> tables;
    return tables.emplace_back();
}

DiodeClipperSolver builtRecord (double rate, double is, const DiodeModel& d, double r)
{
    DiodeClipperSolver record;
    record.setCapacitorCoefficient (capacitorCoefficient (rate));
    record.setDiode (is, d.n, d.Vt, r);
    record.buildClipTable (newTableStorage());
    return record;
}

double equivalentA() { return equivalentSeriesSaturationCurrent (diodeSetA.Is, diodeSetA.n, diodeSetA.Vt, 1000); }
double equivalentB() { return equivalentSeriesSaturationCurrent (diodeSetB.Is, diodeSetB.n, diodeSetB.Vt, 1000); }

TEST (EquivalentSeriesSaturationCurrent, MatchesTheKnownSolutionsAndStepCounts)
{
    const struct { const char* set; DiodeModel d; double z; int steps; double drop, target; } cases[] = {
        { "A", diodeSetA, 2.5666e-14, 11, 1.1609, 1.1548 },
        { "B", diodeSetB, 1.1409e-21, 15, 2.0395, 2.1660 },
    };
    for (const auto& c : cases)
    {
        int steps = -1;
        const double z = equivalentSeriesSaturationCurrent (c.d.Is, c.d.n, c.d.Vt, 1000, &steps);
        const double k = c.d.n * c.d.Vt;
        EXPECT_NEAR (z / c.z, 1.0, 1e-4) << c.set;
        EXPECT_EQ (steps, c.steps) << c.set;
        EXPECT_NEAR (k * std::log (0.001 / z), c.drop, 1e-4) << c.set;
        EXPECT_NEAR (2.0 * k * std::log (0.001 / c.d.Is), c.target, 1e-4) << c.set;
    }
}

TEST (EquivalentSeriesSaturationCurrent, StopsAtTheStepLimit)
{
    int steps = -1;
    equivalentSeriesSaturationCurrent (diodeSetB.Is, diodeSetB.n, diodeSetB.Vt, 3, &steps);
    EXPECT_EQ (steps, 4);
}

TEST (DiodeClipper, CapacitorCoefficient)
{
    EXPECT_NEAR (capacitorCoefficient (44100.0), 0.8191614526741455, 1e-15);
    const double i = std::tan (0.43 * static_cast<double> (piF));
    EXPECT_NEAR (capacitorCoefficient (32000.0), i / (i + 1.0), 1e-15);
}

// Entry i holds the solution for -10 + 20 i / 2100; the values far out are the unconverged ones the
// build leaves (each point starts from 0 and may run out of steps).
TEST (DiodeClipper, TableEntriesMatchKnownValuesAt44100)
{
    const struct { const char* record; DiodeClipperSolver solver; float at1, at5, at6_6, at8; } cases[] = {
        { "Default", builtRecord (44100.0, equivalentA(), diodeSetA, 2.0 * diodeSetA.R), 0.9080f, 1.0867f, 1.1028f, 2.1876f },
        { "Hot positive", builtRecord (44100.0, diodeSetA.Is, diodeSetA, diodeSetA.R), 0.4433f, 0.5424f, 0.7762f, 2.1730f },
        { "Fat", builtRecord (44100.0, equivalentB(), diodeSetB, 2.0 * diodeSetB.R), 0.9989f, 2.6186f, 2.6437f, 2.6585f },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (c.solver.getTable()[1155], c.at1, 5e-5f) << c.record;
        EXPECT_NEAR (c.solver.getTable()[1575], c.at5, 5e-5f) << c.record;
        EXPECT_NEAR (c.solver.getTable()[1743], c.at6_6, 5e-5f) << c.record;
        EXPECT_NEAR (c.solver.getTable()[1890], c.at8, 5e-5f) << c.record;
        // Nearly odd-symmetric.
        EXPECT_NEAR (c.solver.getTable()[945], -c.solver.getTable()[1155], 0.05f) << c.record;
    }
}

TEST (DiodeClipper, LookupInterpolatesOverTheRangeAndHoldsTheEnds)
{
    DiodeClipperSolver record = builtRecord (48000.0, equivalentA(), diodeSetA, 2.0 * diodeSetA.R);
    const ClipTable& t = record.getTable();
    const float spacing = 20.0f / 2099.0f; // lookup spreads the entries over the whole range

    EXPECT_EQ (record.lookup (-10.0f), t.front());
    EXPECT_EQ (record.lookup (-25.0f), t.front());
    EXPECT_EQ (record.lookup (10.0f), t.back());
    EXPECT_EQ (record.lookup (25.0f), t.back());
    for (int i : { 10, 700, 1200, 2000 })
    {
        const float x = -10.0f + spacing * (static_cast<float> (i) + 0.25f);
        EXPECT_NEAR (record.lookup (x), 0.75f * t[static_cast<size_t> (i)] + 0.25f * t[static_cast<size_t> (i + 1)], 1e-4f) << i;
    }
}

// f(v) = v + 2 F R Is sinh(v / n Vt) - h, solved by bisection in long double.
double exactSolution (const DiodeClipperSolver& r, double x)
{
    const long double F = r.getCapacitorCoefficient();
    const long double s = r.getState();
    const long double h = F * (x - s) + s;
    const long double k = 2.0L * F * r.getResistance() * r.getSaturationCurrent();
    const long double nVt = static_cast<long double> (r.getIdeality()) * r.getThermalVoltage();
    long double lo = -20.0L, hi = 20.0L;
    for (int i = 0; i < 200; ++i)
    {
        const long double mid = 0.5L * (lo + hi);
        (mid + k * std::sinh (mid / nVt) - h > 0.0L ? hi : lo) = mid;
    }
    return static_cast<double> (0.5L * (lo + hi));
}

// By Newton's method from the clip table, and from the root table of a bank's record (whose inputs
// beyond its range take Newton's method).
TEST (DiodeClipper, SolveConvergesFromTheTableEvenBeyondItsRange)
{
    ClipTableBank bank;
    bank.build (48000.0);
    for (const auto& record : { builtRecord (48000.0, equivalentA(), diodeSetA, 2.0 * diodeSetA.R),
                                builtRecord (48000.0, equivalentB(), diodeSetB, 2.0 * diodeSetB.R),
                                *bank.forType (0).solver, *bank.forType (2).solver })
    {
        DiodeClipperSolver solver = record;
        for (float x : { 0.0f, 0.3f, -1.5f, 4.0f, 8.0f, -8.0f, 12.0f, -14.0f, 0.01f })
        {
            const double before = solver.getState();
            const double expected = exactSolution (solver, x);
            const float y = solver.solve (x);
            EXPECT_NEAR (y, expected, 2e-6) << x;
            EXPECT_NEAR (solver.getState(), 2.0 * y - before, 1e-5) << x;
        }
    }
}

// The per-sample solve takes sinh and cosh from one exp; over a long, hard-driven signal (each solver
// carrying its own state) it must round to the same floats as the library's sinh and cosh, give or
// take one unit in the last place now and then.
TEST (DiodeClipper, FastSolveMatchesTheLibraryHyperbolicsOverALongDrivenSignal)
{
    ClipTableBank bank;
    bank.build (48000.0);
    const auto notes = test::pluckedNotes (48000.0, 5.0, 1.0f);

    for (int type = 0; type < 3; ++type) // "Hot" brings the one-diode record
    {
        DiodeClipperSolver fast = *bank.forType (type).solver;
        fast.useRootTable (nullptr); // both from the clip table
        DiodeClipperSolver reference = fast;
        std::int64_t worst = 0;
        size_t differing = 0;
        for (size_t i = 0; i < notes.size(); ++i)
        {
            // Clip-stage-like drive: hard-limited at the op-amp swing, with jumps up to about 12 V.
            const float x = std::clamp (notes[i] * 40.0f, -7.65f, 7.65f) * (i % 3 == 0 ? 1.6f : 1.0f);
            const std::int64_t d = test::ulpDistance (fast.solve (x), reference.solveReference (x));
            worst = std::max (worst, d);
            differing += d != 0 ? 1 : 0;
        }
        EXPECT_LE (worst, 1) << "type " << type;
        EXPECT_LT (differing, notes.size() / 1000) << "type " << type;
    }
}

// From the root table the solves land on the same roots as Newton's method from the clip table,
// within its tolerance: far below -120 dBFS, also where the clip table is a poor start (low rates,
// hot drive, jumps) and for inputs beyond the table.
TEST (DiodeClipper, SolvesFromTheRootTableMatchSolvesFromTheClipTable)
{
    for (double rate : { 32000.0, 48000.0, 96000.0 })
    {
        ClipTableBank bank;
        bank.build (rate);
        const auto notes = test::pluckedNotes (rate, 2.0, 1.0f);
        for (int type = 0; type < 3; ++type)
        {
            DiodeClipperSolver fast = *bank.forType (type).solver;
            ASSERT_TRUE (fast.hasRootTable());
            DiodeClipperSolver reference = fast;
            reference.useRootTable (nullptr);
            double worst = 0.0;
            for (size_t i = 0; i < notes.size(); ++i)
            {
                const float x = std::clamp (notes[i] * 40.0f, -7.65f, 7.65f) * (i % 3 == 0 ? 1.6f : 1.0f) * (i % 1000 == 0 ? 3.0f : 1.0f);
                worst = std::max (worst, static_cast<double> (std::abs (fast.solve (x) - reference.solve (x))));
            }
            EXPECT_LT (worst, 1e-6) << rate << " Hz, type " << type;
            EXPECT_NEAR (fast.getState(), reference.getState(), 1e-6) << rate << " Hz, type " << type;
        }
    }
}

// The root table's series meet the roots of v + k sinh(v / (n Vt)) = h everywhere between its
// points, for every record and at low and high rates, out to the ends of its range.
TEST (DiodeClipper, RootTableMeetsTheRootsBetweenItsPoints)
{
    auto table = std::make_unique<RootTable>();
    for (double rate : { 32000.0, 48000.0, 96000.0 })
    {
        ClipTableBank bank;
        bank.build (rate);
        for (int type = 0; type < circuitTypeCount; ++type)
        {
            const DiodeClipperSolver& record = *bank.forType (type).solver;
            record.buildRootTable (*table);
            const long double k = 2.0L * record.getCapacitorCoefficient() * record.getResistance() * record.getSaturationCurrent();
            const long double nVt = static_cast<long double> (record.getIdeality()) * record.getThermalVoltage();
            double worst = 0.0;
            constexpr int probes = 3001; // not a multiple of the grid: every offset from the points
            for (int j = 0; j < probes; ++j)
            {
                const double h = -rootRange + 2.0 * rootRange * j / (probes - 1);
                const double v = evaluateRootTable (*table, h);
                long double root = v;
                for (int step = 0; step < 8; ++step)
                    root -= (root + k * std::sinh (root / nVt) - h) / (1.0L + k / nVt * std::cosh (root / nVt));
                worst = std::max (worst, std::abs (static_cast<double> (root) - v));
            }
            EXPECT_LT (worst, 1e-10) << rate << " Hz, type " << type;

            // At the points themselves the series starts from the root to its last few bits.
            double worstAtPoints = 0.0;
            for (int i = 0; i < rootTableLength; ++i)
            {
                const double h = rootTablePoint (i);
                const double v = (*table)[static_cast<size_t> (i)].c[0];
                long double root = v;
                for (int step = 0; step < 8; ++step)
                    root -= (root + k * std::sinh (root / nVt) - h) / (1.0L + k / nVt * std::cosh (root / nVt));
                worstAtPoints = std::max (worstAtPoints, std::abs (static_cast<double> (root) - v) / std::max (1.0, std::abs (v)));
            }
            EXPECT_LT (worstAtPoints, 1e-15) << rate << " Hz, type " << type;
        }
    }
}

TEST (DiodeClipper, SilenceSettlesTheSolverToZero)
{
    DiodeClipperSolver solver = builtRecord (44100.0, equivalentA(), diodeSetA, 2.0 * diodeSetA.R);
    for (float x : test::sine (44100.0, 220.0, 0.5, 6.0f))
        solver.solve (x);
    float y = 1.0f;
    for (int i = 0; i < 44100; ++i)
        y = solver.solve (0.0f);
    EXPECT_NEAR (y, 0.0f, 1e-6f);
    EXPECT_NEAR (solver.getState(), 0.0, 1e-6);
}

TEST (AsymmetricClipTable, PositiveInputsMeetOneDiodeNegativeInputsTwo)
{
    AsymmetricClipTable hot;
    hot.positive = builtRecord (44100.0, diodeSetA.Is, diodeSetA, diodeSetA.R);
    hot.negative = builtRecord (44100.0, equivalentA(), diodeSetA, 2.0 * diodeSetA.R);
    hot.buildAsymmetricTable (newTableStorage());

    for (int i : { 0, 500, 1049, 1050, 1051, 1600, 2099 })
    {
        const float xi = clipTablePoint (i);
        const DiodeClipperSolver& side = std::signbit (xi) ? hot.negative : hot.positive;
        EXPECT_EQ ((*hot.table)[static_cast<size_t> (i)], side.lookup (xi)) << i;
    }
    // The entry at exactly 0 comes from the positive side.
    EXPECT_EQ (clipTablePoint (1050), 0.0f);
    EXPECT_EQ ((*hot.table)[1050], hot.positive.lookup (0.0f));

    EXPECT_NEAR (hot.lookup (3.0f), hot.positive.lookup (3.0f), 1e-3f);
    EXPECT_NEAR (hot.lookup (-3.0f), hot.negative.lookup (-3.0f), 1e-3f);
    EXPECT_LT (hot.lookup (3.0f), 0.6f);
    EXPECT_LT (hot.lookup (-3.0f), -1.0f);
}

TEST (AsymmetricClipTable, DcBlockerRemovesTheOffsetOfAsymmetricClipping)
{
    ClipTableBank bank;
    bank.build (44100.0);
    AsymmetricClipTable hot;
    hot.table = bank.forType (1).asymmetric;
    hot.dcBlock.rate = 44100.0;
    hot.dcBlock.setCutoff (5.0);

    const auto input = test::sine (44100.0, 200.0, 3.0, 5.0f);
    double rawMean = 0.0, blockedMean = 0.0;
    const size_t lastSecond = input.size() - 44100;
    for (size_t i = 0; i < input.size(); ++i)
    {
        const float y = hot.process (input[i]);
        if (i >= lastSecond)
        {
            rawMean += hot.lookup (input[i]);
            blockedMean += y;
        }
    }
    rawMean /= 44100.0;
    blockedMean /= 44100.0;
    EXPECT_LT (rawMean, -0.1);
    EXPECT_NEAR (blockedMean, 0.0, 0.01);
}

} // namespace
} // namespace brimlow
