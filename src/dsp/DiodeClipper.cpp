#include "dsp/DiodeClipper.h"

#include "dsp/WideMath.h"

#include <cassert>

namespace brimlow
{

namespace
{
// Newton's method from 0 on v + k sinh(v / a) = h (a = n Vt) first steps to v1 = h / (1 + k / a),
// far above the root once |h| is more than a few tenths of a volt, and then walks down the
// exponential: step j moves a (1 - c_j) towards 0, with c_j = (a + |h| - |v_j|) / (a + E_j) and
// E_j = (k / 2) e^(|v_j| / a) falling by e at every step. While every c_j stays below a gap the
// walk has a closed form: v_m = v1 - (m - 1) a + a sum c_j, the sum taken at the unperturbed
// points, whose own error is of the order a gap^2.
// - A solve that the step limit may stop on its way down keeps every bit of its path: the walk
//   stops at the narrow gap (an error ≈ 1e-15 V, below what the steps themselves round). Where
//   the walk outlasts the step limit, it gives the iterate the limit stops at.
// - A solve that ends well within the limit (about 16 steps follow the wide gap: up to c ≈ 0.5,
//   then the method's quadratic steps) forgets where it started: its last steps damp an error of
//   ≈ 2e-12 V at the end of the walk to far below the float the table holds.
constexpr double descentGap = 1e-7;
constexpr double wideDescentGap = 1e-5;
constexpr int descentSteps = 100; // the step limit of a solve
constexpr double wideDescentEnd = 60.0; // a walk that ends here leaves 40 steps for 16

// sum over q < n of e^-q and of q e^-q: the walk's tail, point by point from its last step.
struct DescentSums
{
    double g0[descentSteps + 1] {}, g1[descentSteps + 1] {};
    DescentSums()
    {
        for (int n = 1; n <= descentSteps; ++n)
        {
            const double q = n - 1.0;
            g0[n] = g0[n - 1] + std::exp (-q);
            g1[n] = g1[n - 1] + q * std::exp (-q);
        }
    }
};

// ln y from above (y positive and normal): the exponent's part plus m - 1 >= ln m for the
// mantissa m in [1, 2); at most 0.31 too high, which only shortens the walk taken in one go.
Double2 logFromAbove (Double2 y)
{
    constexpr double two52 = 4503599627370496.0;
    const Bits2 b = bitsOf (y);
    const Double2 biasedExponent = fromBits ((b >> 52) | bitsOf (Double2 { two52, two52 })) - two52;
    const Double2 mantissa = fromBits ((b & Bits2 { 0x000fffffffffffffu, 0x000fffffffffffffu }) | bitsOf (Double2 { 1.0, 1.0 }));
    return (biasedExponent - 1023.0) * 0.6931471805599453 + (mantissa - 1.0);
}

// Where Newton's method from 0 stands after m steps (v) and m (steps), for the lanes where the
// walk down the exponential can be taken in one go; 0 and 0 elsewhere. logHalfK = ln(k/2).
void startOfSolve (Double2 h, Double2 a, Double2 halfSlope, Double2 invA, Double2 invHalfK, Double2 logHalfK,
                   Double2& v, Double2& steps)
{
    static const DescentSums sums;
    const Double2 ah = absLanes (h);
    const Double2 v1 = ah / (1.0 + 2.0 * halfSlope);
    const Double2 u1 = v1 * invA;
    // c_j <= gap for every j <= m - 1 while m - 2 <= u1 + ln(k/2) + ln(gap) - ln(a + |h|), since
    // a + |h| - v_j <= a + |h|.
    const Double2 reach = u1 + logHalfK - logFromAbove (a + ah);
    auto stepsWithin = [] (Double2 r) // floor(r) + 2 at most, below 200
    {
        constexpr double shifter = 6755399441055744.0; // 1.5 * 2^52: adding it rounds to an integer
        r = select (r < 200.0, r, Double2 { 200.0, 200.0 });
        return (((r - 0.5) + shifter) - shifter) + 2.0;
    };
    const Double2 wide = stepsWithin (reach + std::log (wideDescentGap));
    Double2 m = stepsWithin (reach + std::log (descentGap));
    m = select (m < (double) descentSteps, m, Double2 { descentSteps, descentSteps });
    m = select (wide <= wideDescentEnd, wide, m);
    const auto walk = m >= 3.0; // at least two steps in one go

    // The tail sum of c_j, from the last point the walk passes over (j = m - 1) back to v1.
    const Double2 B = a + ah - (v1 - (m - 2.0) * a);
    const Double2 invE = polyExp (-(u1 - (m - 2.0))) * invHalfK;
    Double2 g0, g1;
    for (int l = 0; l < 2; ++l)
    {
        const int n = walk[l] != 0 ? static_cast<int> (m[l]) - 1 : 0;
        g0[l] = sums.g0[n];
        g1[l] = sums.g1[n];
    }
    const Double2 d = a * invE * (B * g0 - a * g1);
    const Double2 reached = (v1 - (m - 1.0) * a) + d;
    const Bits2 sign = bitsOf (h) & Bits2 { 0x8000000000000000u, 0x8000000000000000u };
    v = select (walk, fromBits (bitsOf (reached) | sign), Double2 {});
    steps = select (walk, m, Double2 {});
}
} // namespace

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
    const double piWide = static_cast<double> (piF);
    const double p = designRate < 44100.0 ? 0.43 * designRate * piWide : 19000.0 * piWide;
    const double i = std::tan (p / designRate);
    return i / (i + 1.0);
}

void DiodeClipperSolver::buildClipTable (ClipTable& storage)
{
    for (int i = 0; i < clipTableLength; ++i)
        storage[static_cast<size_t> (i)] = static_cast<float> (solveEquation<false> (clipTablePoint (i), 0.0));
    table = &storage;
}

void DiodeClipperSolver::buildRootTable (RootTable& out) const
{
    const DiodeClipperSolver* const records[] = { this };
    RootTable* const tables[] = { &out };
    buildRootTables (records, tables, 1);
}

namespace
{
// One root table in the making: the equation without the capacitor's history,
// g(v) = v + k sinh(u) = h with u = v / a, a = n Vt, and the root found last.
struct RootTableSolve
{
    double a, k, slope, v;

    // sinh and cosh from one exp of |u|, or near 0 from one expm1, which keeps sinh's relative
    // accuracy there.
    void hyperbolics (double x, double& sh, double& ch) const
    {
        const double u = std::abs (x) / a;
        double magnitude;
        if (u >= 0.5)
        {
            const double e = std::exp (u), inverse = 1.0 / e;
            magnitude = 0.5 * (e - inverse);
            ch = 0.5 * (e + inverse);
        }
        else
        {
            const double em1 = std::expm1 (u);
            const double down = em1 / (em1 + 1.0); // 1 - e^-u
            magnitude = 0.5 * (em1 + down);
            ch = magnitude + (1.0 - down);
        }
        sh = std::copysign (magnitude, x);
    }

    // Point i's root by Newton's method, run to the last few bits: the first from where the sinh
    // term alone would reach h, every other from the series of the point below it taken one step
    // on (within about 1e-9 V, so that two steps settle it); then the point's series.
    void solvePoint (RootTable& out, int i)
    {
        const double h = rootTablePoint (i);
        if (i == 0)
            v = std::max (-a * std::asinh (rootRange / std::max (k, 1e-300)), -rootRange);
        else
        {
            const double* c = out[static_cast<size_t> (i - 1)].c;
            v = c[0] + c[1] + c[2] + c[3] + c[4] + c[5];
        }
        double sh = 0.0, ch = 1.0;
        for (int step = 0; step < 1000; ++step)
        {
            hyperbolics (v, sh, ch);
            const double next = newtonStep (v, h, k, slope, sh, ch);
            const bool settled = std::abs (next - v) <= 1e-15 * std::max (1.0, std::abs (v));
            v = next;
            if (settled)
                break;
        }

        // Taylor series of the inverse function v(h) at the root, from g's own series
        // g(v + e) = h + A1 e + A2 e^2 + ... by series reversion. The last step moved v by a few
        // bits at most, so sinh and cosh from before it serve (they move the coefficients by less
        // than 1e-12 of themselves).
        const double A1 = 1.0 + k / a * ch;
        const double A2 = k / (a * a) * sh / 2.0;
        const double A3 = k / (a * a * a) * ch / 6.0;
        const double A4 = k / (a * a * a * a) * sh / 24.0;
        const double A5 = k / (a * a * a * a * a) * ch / 120.0;
        const double B1 = 1.0 / A1;
        const double B2 = B1 * B1, B3 = B2 * B1, B5 = B3 * B2, B7 = B5 * B2, B9 = B7 * B2;
        const double d = rootSpacing, d2 = d * d, d3 = d2 * d, d4 = d2 * d2, d5 = d4 * d; // to grid steps
        double* c = out[static_cast<size_t> (i)].c;
        c[0] = v;
        c[1] = B1 * d;
        c[2] = -A2 * B3 * d2;
        c[3] = (2.0 * A2 * A2 - A1 * A3) * B5 * d3;
        c[4] = (5.0 * A1 * A2 * A3 - A1 * A1 * A4 - 5.0 * A2 * A2 * A2) * B7 * d4;
        c[5] = (6.0 * A1 * A1 * A2 * A4 + 3.0 * A1 * A1 * A3 * A3 + 14.0 * A2 * A2 * A2 * A2 - A1 * A1 * A1 * A5
                - 21.0 * A1 * A2 * A2 * A3)
               * B9 * d5;
    }
};
} // namespace

void DiodeClipperSolver::buildRootTables (const DiodeClipperSolver* const* records, RootTable* const* out, int count)
{
    // Point by point across the tables, so that their independent chains of dependent steps overlap.
    assert (count >= 1 && count <= maxSideBySide);
    RootTableSolve solves[maxSideBySide];
    for (int r = 0; r < count; ++r)
        solves[r] = { records[r]->nVt, records[r]->k, records[r]->slope, 0.0 };
    for (int i = 0; i < rootTableLength; ++i)
        for (int r = 0; r < count; ++r)
            solves[r].solvePoint (*out[r], i);
}

void DiodeClipperSolver::buildClipTables (DiodeClipperSolver* const* records, ClipTable* const* storage, int count)
{
    // Two or three pairs of lanes; a missing record is stood in for by a scratch copy of the first.
    assert (count >= 1 && count <= maxSideBySide);
    DiodeClipperSolver spare = *records[0];
    ClipTable spareTable;
    DiodeClipperSolver* lane[maxSideBySide];
    ClipTable* out[maxSideBySide];
    for (int l = 0; l < maxSideBySide; ++l)
    {
        lane[l] = l < count ? records[l] : &spare;
        out[l] = l < count ? storage[l] : &spareTable;
    }
    if (count <= 4)
        buildSideBySide<2> (lane, out);
    else
        buildSideBySide<3> (lane, out);
    for (int l = 0; l < count; ++l)
        lane[l]->table = out[l];
}

template <int pairs>
void DiodeClipperSolver::buildSideBySide (DiodeClipperSolver* const* lane, ClipTable* const* out)
{
    auto gather = [&lane] (int p, double DiodeClipperSolver::*member) { return Double2 { lane[2 * p]->*member, lane[2 * p + 1]->*member }; };
    Double2 F[pairs], s[pairs], k[pairs], nVt[pairs], slope[pairs], invNVt[pairs], halfK[pairs], halfSlope[pairs];
    Double2 invHalfK[pairs], logHalfK[pairs];
    for (int p = 0; p < pairs; ++p)
    {
        F[p] = gather (p, &DiodeClipperSolver::F);
        s[p] = gather (p, &DiodeClipperSolver::s);
        k[p] = gather (p, &DiodeClipperSolver::k);
        nVt[p] = gather (p, &DiodeClipperSolver::nVt);
        slope[p] = gather (p, &DiodeClipperSolver::slope);
        invNVt[p] = gather (p, &DiodeClipperSolver::invNVt);
        halfK[p] = gather (p, &DiodeClipperSolver::halfK);
        halfSlope[p] = gather (p, &DiodeClipperSolver::halfSlope);
        invHalfK[p] = 1.0 / halfK[p];
        for (int l = 0; l < 2; ++l)
            logHalfK[p][l] = std::log (halfK[p][l]);
    }
    static_assert (stepLimit == descentSteps);

    for (int i = 0; i < clipTableLength; ++i)
    {
        const double x = clipTablePoint (i);
        Double2 h[pairs], v[pairs], next[pairs], steps[pairs];
        Double2 busy[pairs]; // all bits set while a lane's solve runs
        for (int p = 0; p < pairs; ++p)
        {
            h[p] = F[p] * (x - s[p]) + s[p];
            startOfSolve (h[p], nVt[p], halfSlope[p], invNVt[p], invHalfK[p], logHalfK[p], v[p], steps[p]);
            next[p] = Double2 {};
            busy[p] = fromBits (~Bits2 {});
        }

        for (bool anyBusy = true; anyBusy;)
        {
            anyBusy = false;
            for (int p = 0; p < pairs; ++p)
            {
                if (! anyLane (bitsOf (busy[p])))
                    continue; // both lanes done: the pair's state stays as it is
                const Double2 u = v[p] * invNVt[p];
                Double2 n = fastNewtonStep (v[p], h[p], halfK[p], halfSlope[p], polyExp (u));
                const auto libraryForm = absLanes (u) >= fastArgumentLimit;
                if (anyLane (libraryForm))
                    for (int l = 0; l < 2; ++l)
                        if (libraryForm[l] != 0)
                        {
                            const double ul = v[p][l] / nVt[p][l];
                            n[l] = newtonStep (v[p][l], h[p][l], k[p][l], slope[p][l], std::sinh (ul), std::cosh (ul));
                        }

                const Bits2 running = bitsOf (busy[p]);
                next[p] = select (running, n, next[p]);
                const auto stop = (absLanes (n - v[p]) < tolerance) | (steps[p] >= static_cast<double> (stepLimit));
                const Bits2 goOn = running & ~(Bits2) stop;
                v[p] = select (goOn, n, v[p]);
                steps[p] = select (goOn, steps[p] + 1.0, steps[p]);
                busy[p] = fromBits (goOn);
                anyBusy = anyBusy || anyLane (goOn);
            }
        }

        for (int p = 0; p < pairs; ++p)
        {
            s[p] = nextState (s[p], next[p]);
            for (int l = 0; l < 2; ++l)
                (*out[2 * p + l])[static_cast<size_t> (i)] = static_cast<float> (next[p][l]);
        }
    }

    for (int l = 0; l < 2 * pairs; ++l)
        lane[l]->s = s[l / 2][l % 2];
}

void buildAsymmetricTable (const DiodeClipperSolver& positive, const DiodeClipperSolver& negative, ClipTable& out)
{
    for (int i = 0; i < clipTableLength; ++i)
    {
        const float xi = clipTablePoint (i);
        out[static_cast<size_t> (i)] = std::signbit (xi) ? negative.lookup (xi) : positive.lookup (xi);
    }
}

} // namespace brimlow
