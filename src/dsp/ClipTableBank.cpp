#include "dsp/ClipTableBank.h"

#include "dsp/CircuitComponents.h"

namespace velmora
{

namespace
{
// The records below are laid out for this type table.
static_assert (kCircuitTypes[0].diodes.Is == kDiodeSetA.Is && ! kCircuitTypes[0].singleDiodePositive);
static_assert (kCircuitTypes[1].diodes.Is == kDiodeSetA.Is && kCircuitTypes[1].singleDiodePositive);
static_assert (kCircuitTypes[2].diodes.Is == kDiodeSetB.Is && ! kCircuitTypes[2].singleDiodePositive);

void buildRecord (DiodeClipperSolver& record, double f, double is, const DiodeModel& d, double r)
{
    record.setCapacitorCoefficient (f);
    record.setDiode (is, d.n, d.Vt, r);
    record.buildClipTable();
}
} // namespace

void ClipTableBank::build (double designRate)
{
    built = false;
    rate = designRate;

    const double f = capacitorCoefficient (designRate);
    equivalentA = equivalentSeriesSaturationCurrent (kDiodeSetA.Is, kDiodeSetA.n, kDiodeSetA.Vt, kEquivalentCurrentStepLimit);
    equivalentB = equivalentSeriesSaturationCurrent (kDiodeSetB.Is, kDiodeSetB.n, kDiodeSetB.Vt, kEquivalentCurrentStepLimit);

    buildRecord (twoDiodesA, f, equivalentA, kDiodeSetA, 2.0 * kDiodeSetA.R);
    buildRecord (oneDiodeA, f, kDiodeSetA.Is, kDiodeSetA, kDiodeSetA.R);
    buildRecord (twoDiodesB, f, equivalentB, kDiodeSetB, 2.0 * kDiodeSetB.R);

    buildAsymmetricTable (twoDiodesA, twoDiodesA, asymmetricTwoA);
    buildAsymmetricTable (oneDiodeA, twoDiodesA, asymmetricHot);
    buildAsymmetricTable (twoDiodesB, twoDiodesB, asymmetricTwoB);

    built = true;
}

ClipperRecords ClipTableBank::designDefaults() const
{
    return { &twoDiodesA, &twoDiodesA, &twoDiodesA, &asymmetricTwoA };
}

ClipperRecords ClipTableBank::forType (int type) const
{
    switch (type)
    {
        case 1:  return { &oneDiodeA, &oneDiodeA, &twoDiodesA, &asymmetricHot };
        case 2:  return { &twoDiodesB, &twoDiodesB, &twoDiodesB, &asymmetricTwoB };
        default: return designDefaults();
    }
}

} // namespace velmora
