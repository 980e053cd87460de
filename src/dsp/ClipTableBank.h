#pragma once

// Every clipper record and table a channel can load at one design rate, built ahead of time so that
// a design or a circuit-type switch on the audio thread only copies the records in (the tables stay
// where they are). The records live in a
// process-wide cache keyed by design rate and circuit type: every bank at one rate shares them, and
// they are built once for as long as any bank holds them.

#include "dsp/CircuitComponents.h"
#include "dsp/DiodeClipper.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace brimlow
{

// What one load puts into a channel: its solver record, the two side records of the asymmetric
// clipper and the asymmetric table built from them. Each record carries the state its build left.
struct ClipperRecords
{
    const DiodeClipperSolver* solver;
    const DiodeClipperSolver* positive;
    const DiodeClipperSolver* negative;
    const ClipTable* asymmetric;
};

// One circuit type's records at one design rate, with the tables they read; immutable once in the
// cache. The solver of the shared records reads its roots from their root table; the exact ones
// have none.
struct ClipTypeRecords
{
    DiodeClipperSolver positive; // also the solver
    DiodeClipperSolver negative;
    ClipTable positiveTable {};
    ClipTable negativeTable {};
    ClipTable asymmetric {};
    RootTable roots {};
};

class ClipTableBank
{
public:
    // Takes the records for a design rate from the cache, building those no bank holds (a few ms;
    // not for the audio thread). Safe to call from several threads at once.
    void build (double designRate);

    // build() for one or two banks at their rates, solving what is missing for both in one pass.
    static void build (ClipTableBank* const* banks, const double* designRates, int count);

    // The same records solved one by one with the library's functions, for this bank alone: the exact
    // reference the shared ones are measured against.
    void buildExact (double designRate);
    bool isExact() const { return exact; }

    bool isBuiltFor (double designRate) const { return isBuilt() && designRate == rate; }
    bool isBuilt() const { return types[0] != nullptr; }
    double getDesignRate() const { return rate; }

    // All three records with two set-A diodes in series (what a design starts from).
    ClipperRecords designDefaults() const { return forType (0); }

    // The records circuit type 0, 1 or 2 loads; other numbers give the design defaults.
    ClipperRecords forType (int type) const;

    // How many times the cache has put together the records for a rate (solved, or taken from the
    // prebuilt ones), since the process started.
    static int cacheBuildCount();

    // Records solved ahead of time, by the build and with this same code (see solveForPrebuilt):
    // the cache takes a design rate's records from them, when they hold that rate, instead of
    // solving them (a copy of some 320 KB instead of about a millisecond of solving). data must
    // stay valid for the life of the process. False, and nothing taken, when data was not laid out
    // by this build's solveForPrebuilt.
    static bool usePrebuilt (const void* data, std::size_t size);

    // Solves the records of each design rate and lays them out for usePrebuilt.
    static std::vector<std::byte> solveForPrebuilt (const std::vector<double>& designRates);

private:
    double rate = 0.0;
    bool exact = false;
    std::array<std::shared_ptr<const ClipTypeRecords>, circuitTypeCount> types;
};

} // namespace brimlow
