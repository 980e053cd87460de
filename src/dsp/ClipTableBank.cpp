#include "dsp/ClipTableBank.h"

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace brimlow
{

namespace
{
// The records below are laid out for this type table.
static_assert (circuitTypeTable[0].diodes.Is == diodeSetA.Is && ! circuitTypeTable[0].singleDiodePositive);
static_assert (circuitTypeTable[1].diodes.Is == diodeSetA.Is && circuitTypeTable[1].singleDiodePositive);
static_assert (circuitTypeTable[2].diodes.Is == diodeSetB.Is && ! circuitTypeTable[2].singleDiodePositive);

using TypeSet = std::array<std::shared_ptr<const ClipTypeRecords>, circuitTypeCount>;

// What solving leaves in a type's records that takes time to make: the solver's clip table, its
// state after that table, and its root table. The rest is set up or derived in microseconds. The
// layout of prebuilt records; they are copied in and out of it byte by byte.
struct PrebuiltType
{
    RootTable roots;
    ClipTable table;
    double state;
};

struct PrebuiltRate
{
    double rate;
    PrebuiltType types[circuitTypeCount];
};

// The layout's fingerprint: a blob laid out by another build (other table sizes, another
// compiler's struct layout) is refused rather than misread.
struct PrebuiltHeader
{
    char magic[8];
    std::uint32_t clipTableSize, rootTableSize, types, rates;
    std::uint64_t rateBytes;
};

constexpr char prebuiltMagic[8] = { 'b', 'r', 'm', 'l', 'c', 'l', 'i', 'p' };

// Solves the three diode records each rate needs (side by side, all rates in one pass, or one by
// one with the library's functions) and puts each type together from them. A rate with prebuilt
// records takes theirs instead of solving.
void buildTypes (const double* rates, TypeSet* out, int count, bool exact, const std::byte* const* prebuilt = nullptr)
{
    constexpr int perRate = 3;
    static_assert (2 * perRate <= DiodeClipperSolver::maxSideBySide);
    assert (count >= 1 && count <= 2);
    assert (! exact || prebuilt == nullptr);
    const double equivalentA = equivalentSeriesSaturationCurrent (diodeSetA.Is, diodeSetA.n, diodeSetA.Vt, equivalentCurrentStepLimit);
    const double equivalentB = equivalentSeriesSaturationCurrent (diodeSetB.Is, diodeSetB.n, diodeSetB.Vt, equivalentCurrentStepLimit);

    std::shared_ptr<ClipTypeRecords> types[2][perRate];
    DiodeClipperSolver* records[2 * perRate];
    ClipTable* tables[2 * perRate];
    RootTable* roots[2 * perRate];
    int toSolve = 0;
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
        setUp (twoDiodesA->positive, equivalentA, diodeSetA, 2.0 * diodeSetA.R);
        setUp (oneDiodeA->positive, diodeSetA.Is, diodeSetA, diodeSetA.R);
        setUp (twoDiodesB->positive, equivalentB, diodeSetB, 2.0 * diodeSetB.R);
        for (int t = 0; t < perRate; ++t)
        {
            ClipTypeRecords& type = *types[r][t];
            if (prebuilt != nullptr && prebuilt[r] != nullptr)
            {
                const std::byte* solved = prebuilt[r] + offsetof (PrebuiltRate, types) + static_cast<size_t> (t) * sizeof (PrebuiltType);
                double state;
                std::memcpy (&state, solved + offsetof (PrebuiltType, state), sizeof state);
                std::memcpy (&type.positiveTable, solved + offsetof (PrebuiltType, table), sizeof type.positiveTable);
                std::memcpy (&type.roots, solved + offsetof (PrebuiltType, roots), sizeof type.roots);
                type.positive.useClipTable (&type.positiveTable);
                type.positive.setState (state);
                continue;
            }
            records[toSolve] = &type.positive;
            tables[toSolve] = &type.positiveTable;
            roots[toSolve++] = &type.roots;
        }
    }

    if (exact)
        for (int i = 0; i < toSolve; ++i)
            records[i]->buildClipTable (*tables[i]);
    else if (toSolve > 0)
        DiodeClipperSolver::buildClipTables (records, tables, toSolve);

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
        if (toSolve > 0)
            DiodeClipperSolver::buildRootTables (records, roots, toSolve);
        for (int r = 0; r < count; ++r)
            for (auto& type : types[r])
                type->positive.useRootTable (&type->roots);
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
    const std::byte* prebuilt = nullptr; // the first rate's records, laid out as PrebuiltRate; under the lock
    int numPrebuilt = 0;

    const std::byte* prebuiltFor (double rate) const
    {
        for (int i = 0; i < numPrebuilt; ++i)
        {
            const std::byte* records = prebuilt + static_cast<size_t> (i) * sizeof (PrebuiltRate);
            double recordsRate;
            std::memcpy (&recordsRate, records + offsetof (PrebuiltRate, rate), sizeof recordsRate);
            if (recordsRate == rate)
                return records;
        }
        return nullptr;
    }

    // The records for one or two rates; those no bank holds are solved in one pass.
    void get (const double* rates, TypeSet* found, int count)
    {
        const std::lock_guard<std::mutex> hold (lock);
        double missing[2];
        int where[2], numMissing = 0;
        for (int r = 0; r < count; ++r)
        {
            bool complete = true;
            for (int type = 0; type < circuitTypeCount; ++type)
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
            const std::byte* solved[2] = { prebuiltFor (missing[0]), numMissing > 1 ? prebuiltFor (missing[1]) : nullptr };
            buildTypes (missing, built, numMissing, false, solved);
            builds.fetch_add (numMissing, std::memory_order_relaxed);

            // Types still held by some bank stay as they are; the rest are new.
            for (int m = 0; m < numMissing; ++m)
            {
                for (int type = 0; type < circuitTypeCount; ++type)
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
    const ClipTypeRecords& t = *types[static_cast<size_t> (type >= 0 && type < circuitTypeCount ? type : 0)];
    return { &t.positive, &t.positive, &t.negative, &t.asymmetric };
}

int ClipTableBank::cacheBuildCount()
{
    return cache().builds.load (std::memory_order_relaxed);
}

bool ClipTableBank::usePrebuilt (const void* data, std::size_t size)
{
    PrebuiltHeader header;
    if (data == nullptr || size < sizeof header)
        return false;
    std::memcpy (&header, data, sizeof header);
    const bool matches = std::memcmp (header.magic, prebuiltMagic, sizeof prebuiltMagic) == 0
                         && header.clipTableSize == clipTableLength && header.rootTableSize == rootTableLength
                         && header.types == circuitTypeCount && header.rateBytes == sizeof (PrebuiltRate)
                         && size == sizeof header + header.rates * sizeof (PrebuiltRate);
    if (! matches)
        return false;

    auto& c = cache();
    const std::lock_guard<std::mutex> hold (c.lock);
    c.prebuilt = static_cast<const std::byte*> (data) + sizeof header;
    c.numPrebuilt = static_cast<int> (header.rates);
    return true;
}

std::vector<std::byte> ClipTableBank::solveForPrebuilt (const std::vector<double>& designRates)
{
    PrebuiltHeader header {};
    std::memcpy (header.magic, prebuiltMagic, sizeof prebuiltMagic);
    header.clipTableSize = clipTableLength;
    header.rootTableSize = rootTableLength;
    header.types = circuitTypeCount;
    header.rates = static_cast<std::uint32_t> (designRates.size());
    header.rateBytes = sizeof (PrebuiltRate);

    std::vector<std::byte> out (sizeof header + designRates.size() * sizeof (PrebuiltRate));
    std::memcpy (out.data(), &header, sizeof header);
    for (size_t i = 0; i < designRates.size(); ++i)
    {
        TypeSet built[1];
        buildTypes (&designRates[i], built, 1, false);
        auto solved = std::make_unique<PrebuiltRate>();
        solved->rate = designRates[i];
        for (int t = 0; t < circuitTypeCount; ++t)
        {
            const ClipTypeRecords& type = *built[0][static_cast<size_t> (t)];
            solved->types[t].roots = type.roots;
            solved->types[t].table = type.positiveTable;
            solved->types[t].state = type.positive.getState();
        }
        std::memcpy (out.data() + sizeof header + i * sizeof (PrebuiltRate), solved.get(), sizeof (PrebuiltRate));
    }
    return out;
}

} // namespace brimlow
