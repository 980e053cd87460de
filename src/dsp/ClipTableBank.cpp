#include "dsp/ClipTableBank.h"

#include <atomic>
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

// Solves the three diode records a rate needs (side by side, or one by one with the library's
// functions) and puts each type together from them.
TypeSet buildTypes (double designRate, bool exact)
{
    const double f = capacitorCoefficient (designRate);
    const double equivalentA = equivalentSeriesSaturationCurrent (kDiodeSetA.Is, kDiodeSetA.n, kDiodeSetA.Vt, kEquivalentCurrentStepLimit);
    const double equivalentB = equivalentSeriesSaturationCurrent (kDiodeSetB.Is, kDiodeSetB.n, kDiodeSetB.Vt, kEquivalentCurrentStepLimit);

    auto twoDiodesA = std::make_shared<ClipTypeRecords>(); // "Default", design defaults, "Hot" negative side
    auto oneDiodeA = std::make_shared<ClipTypeRecords>();  // "Hot" solver and positive side
    auto twoDiodesB = std::make_shared<ClipTypeRecords>(); // "Fat"

    auto setUp = [f] (DiodeClipperSolver& record, double is, const DiodeModel& d, double r)
    {
        record.setCapacitorCoefficient (f);
        record.setDiode (is, d.n, d.Vt, r);
    };
    setUp (twoDiodesA->positive, equivalentA, kDiodeSetA, 2.0 * kDiodeSetA.R);
    setUp (oneDiodeA->positive, kDiodeSetA.Is, kDiodeSetA, kDiodeSetA.R);
    setUp (twoDiodesB->positive, equivalentB, kDiodeSetB, 2.0 * kDiodeSetB.R);
    DiodeClipperSolver* const records[] = { &twoDiodesA->positive, &oneDiodeA->positive, &twoDiodesB->positive };
    ClipTable* const tables[] = { &twoDiodesA->positiveTable, &oneDiodeA->positiveTable, &twoDiodesB->positiveTable };
    if (exact)
        for (int i = 0; i < 3; ++i)
            records[i]->buildClipTable (*tables[i]);
    else
        DiodeClipperSolver::buildClipTables (records, tables, 3);

    // Each type keeps its own copy of the negative side's table, so that it depends on no other.
    for (auto [type, side] : { std::pair { twoDiodesA.get(), twoDiodesA.get() }, std::pair { oneDiodeA.get(), twoDiodesA.get() },
                               std::pair { twoDiodesB.get(), twoDiodesB.get() } })
    {
        type->negative = side->positive;
        type->negativeTable = side->positiveTable;
        type->negative.useClipTable (&type->negativeTable);
    }
    for (auto* type : { twoDiodesA.get(), oneDiodeA.get(), twoDiodesB.get() })
    {
        buildAsymmetricTable (type->positive, type->negative, type->asymmetric);
        if (! exact)
        {
            type->positive.buildRootTable (type->roots);
            type->positive.useRootTable (&type->roots);
        }
    }

    return { std::move (twoDiodesA), std::move (oneDiodeA), std::move (twoDiodesB) };
}

// Entries expire with the last bank that holds them. A build runs under the lock, so that banks
// asking for one rate at once wait for a single build instead of each making their own.
struct Cache
{
    std::mutex lock;
    std::map<std::pair<double, int>, std::weak_ptr<const ClipTypeRecords>> entries;
    std::atomic<int> builds { 0 };

    TypeSet get (double designRate)
    {
        const std::lock_guard<std::mutex> hold (lock);
        TypeSet found;
        bool complete = true;
        for (int type = 0; type < kNumCircuitTypes; ++type)
        {
            found[static_cast<size_t> (type)] = entries[{ designRate, type }].lock();
            complete = complete && found[static_cast<size_t> (type)] != nullptr;
        }
        if (complete)
            return found;

        // Types still held by some bank stay as they are; the rest are new.
        const TypeSet built = buildTypes (designRate, false);
        builds.fetch_add (1, std::memory_order_relaxed);
        for (int type = 0; type < kNumCircuitTypes; ++type)
        {
            auto& entry = found[static_cast<size_t> (type)];
            if (entry == nullptr)
            {
                entry = built[static_cast<size_t> (type)];
                entries[{ designRate, type }] = entry;
            }
        }

        for (auto i = entries.begin(); i != entries.end();)
            i = i->second.expired() ? entries.erase (i) : std::next (i);
        return found;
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
    types = cache().get (designRate);
    rate = designRate;
    exact = false;
}

void ClipTableBank::buildExact (double designRate)
{
    types = buildTypes (designRate, true);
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
