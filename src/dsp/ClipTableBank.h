#pragma once

// Every clipper record and table a channel can load at one design rate, built ahead of time so that
// a design or a circuit-type switch on the audio thread only copies them in.

#include "dsp/DiodeClipper.h"

namespace velmora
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

class ClipTableBank
{
public:
    // Builds everything for one design rate (a few ms; not for the audio thread). Allocation-free.
    void build (double designRate);

    bool isBuiltFor (double designRate) const { return built && designRate == rate; }
    bool isBuilt() const { return built; }
    double getDesignRate() const { return rate; }

    // Equivalent saturation currents of two diodes in series, sets A and B.
    double getEquivalentCurrentA() const { return equivalentA; }
    double getEquivalentCurrentB() const { return equivalentB; }

    // All three records with two set-A diodes in series (what a design starts from).
    ClipperRecords designDefaults() const;

    // The records circuit type 0, 1 or 2 loads; other numbers give the design defaults.
    ClipperRecords forType (int type) const;

private:
    double rate = 0.0;
    bool built = false;
    double equivalentA = 0.0;
    double equivalentB = 0.0;

    DiodeClipperSolver twoDiodesA; // "Default", design defaults, "Hot" negative side
    DiodeClipperSolver oneDiodeA;  // "Hot" solver and positive side
    DiodeClipperSolver twoDiodesB; // "Fat"

    ClipTable asymmetricTwoA {};
    ClipTable asymmetricHot {};
    ClipTable asymmetricTwoB {};
};

} // namespace velmora
