#include "dsp/ClipTableBank.h"

#include <atomic>
#include <cassert>
#include <map>
#include <mutex>
#include <utility>

namespace velmora
{

namespace
{
// The records below are laid out for this type table.
static_assert (kCircuitTypes[0].diodes.Is == kDiodeSetA.Is && ! kCircuitTypes[0].singleDiodePositive);
static_assert (kCircuitTypes[1].diodes.Is == kDiodeSetA.Is && kCircuitTypes[1].singleDiodePositive);
static_assert (kCircuitTypes[2].diodes.Is == kDiodeSetB.Is && ! kCircuitTypes[2].singleDiodePositive);

using TypeSet = std::array<std::shared_ptr<const ClipTypeRecords>, kNumCircuitTypes>;

// Solves the three diode records each rate needs (side by side, all rates in one pass, or one by
// one with the library's functions) and puts each type together from them.
void buildTypes (const double* rates, TypeSet* out, int count, bool exact)
{
    constexpr int perRate = 3;
    static_assert (2 * perRate <= DiodeClipperSolver::kMaxSideBySide);
    assert (count >= 1 && count <= 2);
    const double equivalentA = equivalentSeriesSaturationCurrent (kDiodeSetA.Is, kDiodeSetA.n, kDiodeSetA.Vt, kEquivalentCurrentStepLimit);
    const double equivalentB = equivalentSeriesSaturationCurrent (kDiodeSetB.Is, kDiodeSetB.n, kDiodeSetB.Vt, kEquivalentCurrentStepLimit);

    std::shared_ptr<ClipTypeRecords> types[2][perRate];
    DiodeClipperSolver* records[2 * perRate];
    ClipTable* tables[2 * perRate];
    for (int r = 0; r < count; ++r)
    {
        auto& [twoDiodesA, oneDiodeA, twoDiodesB] = types[r];
        twoDiodesA = std::make_shared<ClipTypeRecords>(); // "Default", design defaults, "Hot" negative side
        oneDiodeA = std::make_shared<ClipTypeRecords>();  // "Hot" solver and positive side
        twoDiodesB = std::make_shared<ClipTypeRecords>(); // "Fat"

        const double f = capacitorCoefficient (rates[r]);
        auto setUp = [f] (DiodeClipperSolver& record, double is, const DiodeModel& d, double resistance)
        {
            record.setCapacitorCoefficient (f);
            record.setDiode (is, d.n, d.Vt, resistance);
        };
        setUp (twoDiodesA->positive, equivalentA, kDiodeSetA, 2.0 * kDiodeSetA.R);
        setUp (oneDiodeA->positive, kDiodeSetA.Is, kDiodeSetA, kDiodeSetA.R);
        setUp (twoDiodesB->positive, equivalentB, kDiodeSetB, 2.0 * kDiodeSetB.R);
        for (int t = 0; t < perRate; ++t)
        {
            records[perRate * r + t] = &types[r][t]->positive;
            tables[perRate * r + t] = &types[r][t]->positiveTable;
        }
    }

    if (exact)
        for (int i = 0; i < perRate * count; ++i)
            records[i]->buildClipTable (*tables[i]);
    else
        DiodeClipperSolver::buildClipTables (records, tables, perRate * count);

    for (int r = 0; r < count; ++r)
    {
        auto& [twoDiodesA, oneDiodeA, twoDiodesB] = types[r];

        // Each type keeps its own copy of the negative side's table, so that it depends on no other.
        for (auto [type, side] : { std::pair { twoDiodesA.get(), twoDiodesA.get() }, std::pair { oneDiodeA.get(), twoDiodesA.get() },
                                   std::pair { twoDiodesB.get(), twoDiodesB.get() } })
        {
            type->negative = side->positive;
            type->negativeTable = side->positiveTable;
            type->negative.useClipTable (&type->negativeTable);
        }
        for (auto* type : { twoDiodesA.get(), oneDiodeA.get(), twoDiodesB.get() })
            buildAsymmetricTable (type->positive, type->negative, type->asymmetric);
    }

    if (! exact)
    {
        RootTable* roots[2 * perRate];
        for (int r = 0; r < count; ++r)
            for (int t = 0; t < perRate; ++t)
                roots[perRate * r + t] = &types[r][t]->roots;
        DiodeClipperSolver::buildRootTables (records, roots, perRate * count);
        for (int i = 0; i < perRate * count; ++i)
            records[i]->useRootTable (roots[i]);
    }
    for (int r = 0; r < count; ++r)
        out[r] = { std::move (types[r][0]), std::move (types[r][1]), std::move (types[r][2]) };
}

// Entries expire with the last bank that holds them. A build runs under the lock, so that banks
// asking for one rate at once wait for a single build instead of each making their own.
struct Cache
{
    std::mutex lock;
    std::map<std::pair<double, int>, std::weak_ptr<const ClipTypeRecords>> entries;
    std::atomic<int> builds { 0 };

    // The records for one or two rates; those no bank holds are solved in one pass.
    void get (const double* rates, TypeSet* found, int count)
    {
        const std::lock_guard<std::mutex> hold (lock);
        double missing[2];
        int where[2], numMissing = 0;
        for (int r = 0; r < count; ++r)
        {
            bool complete = true;
            for (int type = 0; type < kNumCircuitTypes; ++type)
            {
                found[r][static_cast<size_t> (type)] = entries[{ rates[r], type }].lock();
                complete = complete && found[r][static_cast<size_t> (type)] != nullptr;
            }
            const bool sameAsBefore = r > 0 && rates[r] == rates[0];
            if (! complete && ! sameAsBefore)
            {
                missing[numMissing] = rates[r];
                where[numMissing++] = r;
            }
        }

        if (numMissing > 0)
        {
            TypeSet built[2];
            buildTypes (missing, built, numMissing, false);
            builds.fetch_add (numMissing, std::memory_order_relaxed);

            // Types still held by some bank stay as they are; the rest are new.
            for (int m = 0; m < numMissing; ++m)
            {
                for (int type = 0; type < kNumCircuitTypes; ++type)
                {
                    auto& entry = found[where[m]][static_cast<size_t> (type)];
                    if (entry == nullptr)
                    {
                        entry = built[m][static_cast<size_t> (type)];
                        entries[{ missing[m], type }] = entry;
                    }
                }
            }
        }
        for (int r = 1; r < count; ++r)
            if (rates[r] == rates[0])
                found[r] = found[0];

        for (auto i = entries.begin(); i != entries.end();)
            i = i->second.expired() ? entries.erase (i) : std::next (i);
    }
};

Cache& cache()
{
    static Cache instance;
    return instance;
}
} // namespace

void ClipTableBank::build (double designRate)
{
    ClipTableBank* const banks[] = { this };
    build (banks, &designRate, 1);
}

void ClipTableBank::build (ClipTableBank* const* banks, const double* designRates, int count)
{
    TypeSet found[2];
    cache().get (designRates, found, count);
    for (int b = 0; b < count; ++b)
    {
        banks[b]->types = std::move (found[b]);
        banks[b]->rate = designRates[b];
        banks[b]->exact = false;
    }
}

void ClipTableBank::buildExact (double designRate)
{
    TypeSet built[1];
    buildTypes (&designRate, built, 1, true);
    types = std::move (built[0]);
    rate = designRate;
    exact = true;
}

ClipperRecords ClipTableBank::forType (int type) const
{
    const ClipTypeRecords& t = *types[static_cast<size_t> (type >= 0 && type < kNumCircuitTypes ? type : 0)];
    return { &t.positive, &t.positive, &t.negative, &t.asymmetric };
}

int ClipTableBank::cacheBuildCount()
{
    return cache().builds.load (std::memory_order_relaxed);
}

} // namespace velmora
