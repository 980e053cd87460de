#include "dsp/DiodeClipper.h"

namespace velmora
{

double equivalentSeriesSaturationCurrent (double Is, double n, double Vt, int limit, int* stepsTaken)
{
    const double k = n * Vt;
    const double target = 2.0 * k * std::log (0.001 / Is); // two diode drops at 1 mA
    double z = std::pow (2.0 * Is, 4.0);

    int counter = 0;
    int updates = 0;
    for (;;)
    {
        const double l = std::log (0.001 / z);
        z = z - (k * l) / (k / 0.001 + k * l - k / z);
        ++updates;
        if (k * std::log (0.001 / z) - target < 0.05)
            break;
        if (counter >= limit)
            break;
        ++counter;
    }

    if (stepsTaken != nullptr)
        *stepsTaken = updates;
    return z;
}

double capacitorCoefficient (double designRate)
{
    const double pi = static_cast<double> (kPiF);
    const double p = designRate < 44100.0 ? 0.43 * designRate * pi : 19000.0 * pi;
    const double i = std::tan (p / designRate);
    return i / (i + 1.0);
}

void DiodeClipperSolver::buildClipTable()
{
    for (int i = 0; i < kClipTableSize; ++i)
        table[static_cast<size_t> (i)] = static_cast<float> (solveEquation<false> (clipTablePoint (i), 0.0));
}

void buildAsymmetricTable (const DiodeClipperSolver& positive, const DiodeClipperSolver& negative, ClipTable& out)
{
    for (int i = 0; i < kClipTableSize; ++i)
    {
        const float xi = clipTablePoint (i);
        out[static_cast<size_t> (i)] = std::signbit (xi) ? negative.lookup (xi) : positive.lookup (xi);
    }
}

} // namespace velmora
