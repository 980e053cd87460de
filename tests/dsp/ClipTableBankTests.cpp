// The clipper tables: the fast side-by-side build against solving each table alone with the
// library's functions, and the process-wide cache the banks share.

#include "support/Signals.h"

#include "dsp/ClipTableBank.h"
#include "dsp/PrebuiltClipTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace brimlow
{
namespace
{

// The three diode records a rate needs, set up but not yet solved.
std::vector<DiodeClipperSolver> unsolvedRecords (double rate)
{
    const double a = equivalentSeriesSaturationCurrent (diodeSetA.Is, diodeSetA.n, diodeSetA.Vt, equivalentCurrentStepLimit);
    const double b = equivalentSeriesSaturationCurrent (diodeSetB.Is, diodeSetB.n, diodeSetB.Vt, equivalentCurrentStepLimit);
    std::vector<DiodeClipperSolver> records (3);
    const struct { double is; DiodeModel d; double r; } setups[] = {
        { a, diodeSetA, 2.0 * diodeSetA.R }, { diodeSetA.Is, diodeSetA, diodeSetA.R }, { b, diodeSetB, 2.0 * diodeSetB.R }
    };
    for (size_t i = 0; i < 3; ++i)
    {
        records[i].setCapacitorCoefficient (capacitorCoefficient (rate));
        records[i].setDiode (setups[i].is, setups[i].d.n, setups[i].d.Vt, setups[i].r);
    }
    return records;
}

// Low rates leave many table points unconverged after the step limit, so the tables carry the
// whole history of the build: any slip in a lane would show.
TEST (ClipTableBank, SideBySideBuildMatchesTheOneByOneBuild)
{
    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        auto exact = unsolvedRecords (rate);
        std::vector<ClipTable> exactTables (exact.size()), fastTables (DiodeClipperSolver::maxSideBySide);
        for (size_t i = 0; i < exact.size(); ++i)
            exact[i].buildClipTable (exactTables[i]);

        // Groups of one to six records (two or three register pairs); the fourth to sixth are
        // second copies of the first three.
        for (int count = 1; count <= DiodeClipperSolver::maxSideBySide; ++count)
        {
            auto fast = unsolvedRecords (rate);
            for (size_t i = 0; i < 3; ++i)
                fast.push_back (fast[i]);
            std::vector<DiodeClipperSolver*> group;
            std::vector<ClipTable*> storage;
            for (int i = 0; i < count; ++i)
            {
                group.push_back (&fast[static_cast<size_t> (i)]);
                storage.push_back (&fastTables[static_cast<size_t> (i)]);
            }
            DiodeClipperSolver::buildClipTables (group.data(), storage.data(), count);

            for (int i = 0; i < count; ++i)
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, record " << i << " of " << count);
                const auto& want = exact[static_cast<size_t> (i % 3)];
                const auto& got = fast[static_cast<size_t> (i)];
                std::int64_t worst = 0;
                for (size_t k = 0; k < want.getTable().size(); ++k)
                    worst = std::max (worst, test::ulpDistance (got.getTable()[k], want.getTable()[k]));
                EXPECT_LE (worst, 1);
                EXPECT_NEAR (got.getState(), want.getState(), 1e-12);
            }
        }
    }
}

// The side-by-side build takes the long walk down the exponential at the start of each solve in
// one go; its closed form must hold for diodes and resistances far from the pedal's own too, from
// a tiny k (a long walk) to a large one (hardly any walk). Since the walk ends well before the
// root, the solves that converge do not depend on it; those stopped by the step limit do.
TEST (ClipTableBank, SideBySideBuildMatchesTheOneByOneBuildForOtherDiodes)
{
    const struct { double is, n, vt, r; } diodes[] = {
        { 1e-6, 1.0, 0.025, 1e5 }, { 1e-15, 2.5, 0.026, 1.0 }, { 1e-9, 1.0, 0.0258, 1e3 }, { 1e-12, 1.5, 0.025, 1e6 }
    };
    for (double rate : { 22050.0, 48000.0, 192000.0 })
    {
        std::vector<DiodeClipperSolver> exact (4), fast (4);
        std::vector<ClipTable> exactTables (4), fastTables (4);
        std::vector<DiodeClipperSolver*> group;
        std::vector<ClipTable*> storage;
        for (size_t i = 0; i < 4; ++i)
        {
            exact[i].setCapacitorCoefficient (capacitorCoefficient (rate));
            exact[i].setDiode (diodes[i].is, diodes[i].n, diodes[i].vt, diodes[i].r);
            fast[i] = exact[i];
            exact[i].buildClipTable (exactTables[i]);
            group.push_back (&fast[i]);
            storage.push_back (&fastTables[i]);
        }
        DiodeClipperSolver::buildClipTables (group.data(), storage.data(), 4);

        for (size_t i = 0; i < 4; ++i)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, diode " << i);
            // A float rounding may fall the other way at an odd point; a walk taken too far shifts
            // the solves that end at the step limit by more, and many of them.
            std::int64_t worst = 0;
            int differing = 0;
            for (size_t k = 0; k < clipTableLength; ++k)
            {
                worst = std::max (worst, test::ulpDistance (fastTables[i][k], exactTables[i][k]));
                differing += fastTables[i][k] != exactTables[i][k] ? 1 : 0;
            }
            EXPECT_LE (worst, 1);
            EXPECT_LE (differing, 2);
            EXPECT_NEAR (fast[i].getState(), exact[i].getState(), 1e-12);
        }
    }
}

TEST (ClipTableBank, BanksAtOneRateShareOneBuildUntilTheLastLetsGo)
{
    constexpr double rate = 50000.0; // no other test uses it
    const int before = ClipTableBank::cacheBuildCount();

    // Eight threads ask at once.
    std::vector<std::unique_ptr<ClipTableBank>> banks;
    for (int i = 0; i < 8; ++i)
        banks.push_back (std::make_unique<ClipTableBank>());
    {
        std::vector<std::thread> threads;
        for (auto& bank : banks)
            threads.emplace_back ([&bank] { bank->build (rate); });
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 1);
    for (auto& bank : banks)
        for (int type = 0; type < circuitTypeCount; ++type)
        {
            EXPECT_TRUE (bank->isBuiltFor (rate));
            EXPECT_EQ (bank->forType (type).solver, banks[0]->forType (type).solver) << type;
            EXPECT_EQ (bank->forType (type).asymmetric, banks[0]->forType (type).asymmetric) << type;
        }

    // Another rate is its own build; a bank that moves on keeps the others' records alive.
    banks[0]->build (2.0 * rate);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 2);
    EXPECT_NE (banks[0]->forType (0).solver, banks[1]->forType (0).solver);
    ClipTableBank late;
    late.build (rate);
    EXPECT_EQ (late.forType (1).negative, banks[1]->forType (1).negative);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 2);

    // Once nobody holds them they are gone; the next bank solves them again, to the same values.
    const ClipTable kept = *late.forType (1).asymmetric;
    banks.clear();
    late = ClipTableBank();
    ClipTableBank again;
    again.build (rate);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 3);
    EXPECT_EQ (0, std::memcmp (again.forType (1).asymmetric->data(), kept.data(), sizeof (ClipTable)));
}

// Two rates solved in one pass give each rate exactly what a build of its own gives, and count as
// two builds; a rate some bank still holds is not solved again.
TEST (ClipTableBank, TwoRatesInOnePassEqualSeparateBuilds)
{
    constexpr double rate = 37000.0; // no other test uses it
    // Every table entry and every state the build left, as doubles.
    auto tablesOf = [] (const ClipTableBank& bank)
    {
        std::vector<double> all;
        for (int type = 0; type < circuitTypeCount; ++type)
        {
            for (const ClipTable* t : { &bank.forType (type).solver->getTable(), &bank.forType (type).negative->getTable(), bank.forType (type).asymmetric })
                all.insert (all.end(), t->begin(), t->end());
            all.push_back (bank.forType (type).solver->getState());
            all.push_back (bank.forType (type).negative->getState());
        }
        return all;
    };

    std::vector<double> alone[2];
    for (int r = 0; r < 2; ++r)
    {
        ClipTableBank bank;
        bank.build ((r + 1) * rate);
        alone[r] = tablesOf (bank);
    }

    const int before = ClipTableBank::cacheBuildCount();
    ClipTableBank host, doubled;
    ClipTableBank* const banks[] = { &host, &doubled };
    const double rates[] = { rate, 2.0 * rate };
    ClipTableBank::build (banks, rates, 2);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 2);
    EXPECT_TRUE (host.isBuiltFor (rate));
    EXPECT_TRUE (doubled.isBuiltFor (2.0 * rate));
    EXPECT_EQ (tablesOf (host), alone[0]);
    EXPECT_EQ (tablesOf (doubled), alone[1]);

    ClipTableBank again, other;
    ClipTableBank* const next[] = { &again, &other };
    const double nextRates[] = { rate, 3.0 * rate };
    ClipTableBank::build (next, nextRates, 2);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 3); // only the third rate
    EXPECT_EQ (again.forType (0).solver, host.forType (0).solver);
}

// Instances preparing at once, each asking for a rate and its double: every rate is solved once,
// however the requests interleave.
TEST (ClipTableBank, PairsOfRatesAskedForAtOnceAreSolvedOnce)
{
    constexpr double rate = 41000.0; // no other test uses it
    const int before = ClipTableBank::cacheBuildCount();
    constexpr int instances = 6;
    std::vector<std::array<ClipTableBank, 2>> banks (instances);
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < instances; ++i)
            threads.emplace_back ([&pair = banks[static_cast<size_t> (i)], i]
            {
                ClipTableBank* const both[] = { &pair[0], &pair[1] };
                // Half of them ask for the double first.
                const double rates[] = { (i % 2 == 0 ? 1.0 : 2.0) * rate, (i % 2 == 0 ? 2.0 : 1.0) * rate };
                ClipTableBank::build (both, rates, 2);
            });
        for (auto& t : threads)
            t.join();
    }
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 2);
    for (int i = 0; i < instances; ++i)
        for (int b = 0; b < 2; ++b)
        {
            const ClipTableBank& bank = banks[static_cast<size_t> (i)][static_cast<size_t> (b)];
            const ClipTableBank& first = banks[0][static_cast<size_t> (i % 2 == 0 ? b : 1 - b)];
            EXPECT_TRUE (bank.isBuiltFor (first.getDesignRate()));
            for (int type = 0; type < circuitTypeCount; ++type)
                EXPECT_EQ (bank.forType (type).asymmetric, first.forType (type).asymmetric) << i << " " << b << " " << type;
        }
}

// What each type loads, and the exact bank against the shared one.
TEST (ClipTableBank, TypesLoadTheirDiodesAndTheExactBankAgrees)
{
    ClipTableBank fast, exact;
    fast.build (44100.0);
    exact.buildExact (44100.0);
    EXPECT_FALSE (fast.isExact());
    EXPECT_TRUE (exact.isExact());

    for (const ClipTableBank* bank : { &fast, &exact })
    {
        const ClipperRecords defaults = bank->designDefaults(), hot = bank->forType (1), fat = bank->forType (2);
        EXPECT_EQ (bank->forType (0).solver, defaults.solver);
        EXPECT_EQ (bank->forType (7).solver, defaults.solver);
        EXPECT_EQ (defaults.positive->getResistance(), 2.0 * diodeSetA.R);
        EXPECT_EQ (defaults.negative->getResistance(), 2.0 * diodeSetA.R);
        EXPECT_EQ (hot.solver, hot.positive);
        EXPECT_EQ (hot.positive->getSaturationCurrent(), diodeSetA.Is);
        EXPECT_EQ (hot.negative->getResistance(), 2.0 * diodeSetA.R);
        EXPECT_EQ (fat.solver->getIdeality(), diodeSetB.n);
        // Only the shared solvers read a root table; the exact ones solve as they always did.
        for (int type = 0; type < circuitTypeCount; ++type)
            EXPECT_EQ (bank->forType (type).solver->hasRootTable(), ! bank->isExact()) << type;
        EXPECT_FALSE (hot.negative->hasRootTable());
    }
    for (int type = 0; type < circuitTypeCount; ++type)
    {
        std::int64_t worst = 0;
        for (size_t k = 0; k < clipTableLength; ++k)
            worst = std::max (worst, test::ulpDistance ((*fast.forType (type).asymmetric)[k], (*exact.forType (type).asymmetric)[k]));
        EXPECT_LE (worst, 1) << type;
    }
}

// The records the plug-in carries are the ones a solve gives here, to the byte: nothing between the
// build's generator and the code that uses them (a flag, a compiler, a layout) made them differ.
TEST (ClipTableBank, CarriedRecordsAreWhatASolveGives)
{
    const auto carried = prebuiltClipTables();
    const auto solved = ClipTableBank::solveForPrebuilt ({ std::begin (prebuiltDesignRates), std::end (prebuiltDesignRates) });
    ASSERT_EQ (carried.size, solved.size());
    EXPECT_EQ (std::memcmp (carried.data, solved.data(), solved.size()), 0);
}

// A rate found among prebuilt records is put together from them: its tables, states and roots are
// taken from there (a value changed in the blob shows in the bank), and with the blob as solved they
// are what solving them gives. Blobs of another layout are refused.
TEST (ClipTableBank, PrebuiltRecordsStandInForTheSolve)
{
    constexpr double rate = 43000.0; // no other test uses it
    auto everything = [] (const ClipTableBank& bank)
    {
        std::vector<double> all;
        for (int type = 0; type < circuitTypeCount; ++type)
        {
            const ClipperRecords r = bank.forType (type);
            for (const ClipTable* t : { &r.solver->getTable(), &r.negative->getTable(), r.asymmetric })
                all.insert (all.end(), t->begin(), t->end());
            for (const auto& series : *r.solver->getRootTable())
                all.insert (all.end(), std::begin (series.c), std::end (series.c));
            all.push_back (r.solver->getState());
            all.push_back (r.negative->getState());
            all.push_back (r.positive->getState());
        }
        return all;
    };

    std::vector<double> solved;
    double firstRoot = 0.0;
    {
        ClipTableBank bank;
        bank.build (rate);
        solved = everything (bank);
        firstRoot = (*bank.forType (0).solver->getRootTable())[0].c[0];
    }

    // usePrebuilt keeps pointing at the blob: it must outlive the test.
    static const auto blob = ClipTableBank::solveForPrebuilt ({ rate });
    static auto changed = blob;
    const auto at = std::search (changed.begin(), changed.end(), reinterpret_cast<const std::byte*> (&firstRoot),
                                 reinterpret_cast<const std::byte*> (&firstRoot + 1));
    ASSERT_NE (at, changed.end());
    const double other = firstRoot + 1.0;
    std::memcpy (&*at, &other, sizeof other);

    auto refused = blob;
    refused[0] = std::byte { 'X' };
    EXPECT_FALSE (ClipTableBank::usePrebuilt (refused.data(), refused.size()));
    EXPECT_FALSE (ClipTableBank::usePrebuilt (blob.data(), blob.size() - 8));
    EXPECT_FALSE (ClipTableBank::usePrebuilt (nullptr, 0));

    const int before = ClipTableBank::cacheBuildCount();
    ASSERT_TRUE (ClipTableBank::usePrebuilt (changed.data(), changed.size()));
    {
        ClipTableBank bank;
        bank.build (rate);
        EXPECT_EQ ((*bank.forType (0).solver->getRootTable())[0].c[0], other);
    }
    ASSERT_TRUE (ClipTableBank::usePrebuilt (blob.data(), blob.size()));
    ClipTableBank bank;
    bank.build (rate);
    EXPECT_EQ (ClipTableBank::cacheBuildCount() - before, 2);
    EXPECT_EQ (everything (bank), solved);

    // The plug-in's own again, for whatever runs after this in the process.
    const auto carried = prebuiltClipTables();
    EXPECT_TRUE (ClipTableBank::usePrebuilt (carried.data, carried.size));
}

} // namespace
} // namespace brimlow
