#include "engine/rows/pairKernel.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

#include "engine/formulas/abandon.h"
#include "engine/formulas/certifiedTrap.h"
#include "engine/formulas/formulas.h"
#include "engine/formulas/powerSteps.h"
#include "engine/rows/pairRow.h"
#include "engine/rows/plainColumns.h"
#include "engine/rows/renderTables.h"
#include "platform/fpu.h"

namespace {

// The steps at which a lane looks for a trap in its orbit, at the first call of the steps
// that reaches TrapLook and then TrapLookFactor times as far each time (the plain routine
// looks at the same steps of its own; see formulas.cpp).
constexpr std::uint32_t TrapLook = 512;
constexpr std::uint32_t TrapLookFactor = 4;

// Mandelbrot2's test sqrt(D) > 4. The root is correctly rounded and monotone: it can
// exceed 4 only where D exceeds 16, and surely does where D exceeds 17, so it is taken
// only just above 16, where it may round onto 4.
inline bool Escapes(long double D) {
    return D > 16 && (D > 17 || std::sqrt(D) > 4);
}

using TRowContext = TPairRow;

// The last pixel of a stretch, on its own: the same steps and the same cycle check as a
// lane, from step Done on (whose test is still to be taken).
bool FinishAlone(TRowContext& C, const TPairLanes& Lanes, unsigned p, std::uint32_t Done,
                 std::uint32_t& Escape) {
    const std::uint32_t N = C.Job.Iterations;
    long double zr = Lanes.Zr[p], zi = Lanes.Zi[p];
    bool HaveKept = Lanes.Kept[p].Probe != NothingKept;
    long double KeptZr = Lanes.Kept[p].Zr, KeptZi = Lanes.Kept[p].Zi;
    std::uint64_t KeepIn = Lanes.KeepIn[p], KeepEvery = Lanes.Kept[p].Every;
    for (std::uint32_t k = Done;; ++k) {
        const long double a = zr * zr, b = zi * zi;
        if (k >= 1 && Escapes(a + b)) {
            Escape = k;
            return true;
        }
        if (k == N) {
            Escape = Inside;
            return true;
        }
        const bool Keep = --KeepIn == 0;
        if (Keep) {
            KeepIn = KeepEvery;
            KeepEvery *= 2;
        }
        const long double t = zr;
        zr = a - b + Lanes.X[p];
        zi = t * 2 * zi + Lanes.Y;
        if (HaveKept && zr == KeptZr && zi == KeptZi) {
            Escape = Inside; // a cycle: see the check in formulas.cpp
            return true;
        }
        if (Keep) {
            KeptZr = zr;
            KeptZi = zi;
            HaveKept = true;
        }
        if (!C.Spend(1)) return false;
    }
}

// Escape steps of Width columns into Escape: the x of column c is Xs[c] below Mapped, and
// that of row column From + c mapped on the spot from there on. False when the row is
// given up. Each lane takes the next column as soon as its pixel is done (inside the
// steps where the pixel surely escapes or ends at the limit and the column's x is mapped
// already), so both chains stay busy until the stretch runs out of columns.
bool ComputeLanes(TRowContext& C, const long double* Xs, std::int32_t Mapped, std::int32_t From,
                  std::int32_t Width, std::uint32_t* Escape) {
    const std::uint32_t N = C.Job.Iterations;
    TPairLanes Lanes{};
    Lanes.Y = C.Y;
    TLaneColumns& Columns = Lanes.Columns;
    const long double X0 = C.Job.X0, Y0 = C.Job.Y0;
    Columns.StartP = (X0 + X0) * Y0;
    Columns.Escape = Escape;
    Columns.Iterations = N;
    if (Xs != nullptr && Mapped > 0 && X0 == 0 && Y0 == 0) {
        Columns.ColumnX = Xs;
        Columns.End = Mapped;
    }
    std::uint32_t Done[2] = {0, 0}; // steps done; the test of the last one is pending
    const auto Start = [&](unsigned p) {
        const std::int32_t Column = Columns.Next < Width ? Columns.Next++ : -1;
        Columns.Column[p] = Column;
        if (Column < 0) return;
        if (Column < Mapped) {
            Lanes.X[p] = Xs[Column];
        } else {
            const long double Jl = From + Column;
            Lanes.X[p] = Jl / C.Job.SX + C.Job.XMin;
        }
        Lanes.Zr[p] = X0;
        Lanes.Zi[p] = Y0;
        RestartCycleCheck(Lanes, p);
        Done[p] = 0;
    };
    const auto Finish = [&](unsigned p, std::uint32_t Step) {
        Escape[Columns.Column[p]] = Step;
        Start(p);
    };
    // When each lane next looks for a trap in its orbit (as Mandelbrot2 does), and for
    // which column; a lane that took a column inside the loop starts afresh.
    std::uint32_t Look[2] = {TrapLook, TrapLook};
    std::int32_t LookColumn[2] = {-1, -1};
    Start(0);
    Start(1);
    while (Columns.Column[0] >= 0 && Columns.Column[1] >= 0) {
        const std::uint32_t Count = C.Budget;
        Columns.SetBase(0, Done[0] + Count);
        Columns.SetBase(1, Done[1] + Count);
        unsigned Fired = 0;
        const std::uint32_t Ran = C.Steps(Lanes, Count, Fired);
        Done[0] = Columns.Base[0] - (Count - Ran);
        Done[1] = Columns.Base[1] - (Count - Ran);
        // A test that fired belongs to the step before the last one run; the start
        // point (step 0) is never tested. A lane whose z returned to its kept one never
        // escapes (see the cycle check in formulas.cpp), nor does one whose last test,
        // that of step N, did not escape (its steps then exceed N).
        for (unsigned p = 0; p < 2; ++p) {
            if ((Fired & FiredEscape(p)) != 0 && Done[p] >= 2 && Escapes(Lanes.D[p])) {
                Finish(p, Done[p] - 1);
            } else if ((Fired & FiredCycle(p)) != 0 || Done[p] > N) {
                Finish(p, Inside);
            }
        }
        for (unsigned p = 0; p < 2; ++p) {
            if (Columns.Column[p] != LookColumn[p]) {
                LookColumn[p] = Columns.Column[p];
                Look[p] = TrapLook;
            }
            if (Columns.Column[p] < 0 || Done[p] < Look[p] || Done[p] > N) continue;
            Look[p] = Done[p] < 0x40000000u ? Done[p] * TrapLookFactor : 0xFFFFFFFFu;
            // The lane's z is that of step Done, its test still to take.
            const long double X = Lanes.X[p];
            const TTrapDisk Trap =
                TrapFromOrbit<TPower2>(Lanes.Zr[p], Lanes.Zi[p], X, C.Y, X0, Y0, 4);
            if (!Trap.Exists()) continue;
            const std::uint64_t Step =
                Mandelbrot2TrappedFrom(N, X, C.Y, X0, Y0, Lanes.Zr[p], Lanes.Zi[p], Done[p], Trap);
            if (AbandonRequested() ||
                (C.Abandon != nullptr && C.Abandon->load(std::memory_order_relaxed)))
                return false;
            Finish(p, static_cast<std::uint32_t>(Step));
            LookColumn[p] = -2; // the next check starts the new column's looks afresh
        }
        if (!C.Spend(Ran)) return false;
    }
    for (unsigned p = 0; p < 2; ++p) {
        if (Columns.Column[p] < 0) continue;
        std::uint32_t Step = Inside;
        if (!FinishAlone(C, Lanes, p, Done[p], Step)) return false;
        Escape[Columns.Column[p]] = Step;
    }
    return true;
}

// Columns shared by one trap where the row lies deep in the main cardioid.
constexpr std::int32_t SharedBlock = 16;

// The trap shared by the mapped columns [From, To) of the row, from the middle one's
// point and the farthest distance of the others from it (rounded up); none where the
// middle one lies outside the cardioid and the bulb, or none is proven.
TTrapDisk SharedTrap(const TRowContext& C, std::int32_t From, std::int32_t To) {
    const long double* Xs = C.Job.ColumnX;
    const long double Middle = Xs[From + (To - From) / 2];
    if (!InMandelbrot2Bulbs(Middle, C.Y)) return {};
    long double Rho = 0;
    for (std::int32_t c = From; c < To; ++c)
        Rho = std::fmax(Rho, std::fabs(Xs[c] - Middle));
    if (!(Rho <= 1)) return {}; // no trap reaches that far
    return Mandelbrot2SharedTrap(Middle, C.Y, Rho * (1 + 0x1p-60L), C.Job.X0, C.Job.Y0);
}

// Escape steps of columns [From, To) into C.Escape; false when the row is given up.
// Where the row's x are mapped, the columns whose point has a certified trap
// (certifiedTrap.h) are computed first on their own, the plain way, as their orbits end
// within a few steps of entering it; the lanes share the others. The columns' x are
// monotone, so the first and the last bound them.
bool ComputeStretch(TRowContext& C, std::int32_t From, std::int32_t To) {
    const std::uint32_t N = C.Job.Iterations;
    const std::int32_t Width = To - From;
    if (N == 0) {
        std::fill_n(C.Escape, Width, Inside);
        return true;
    }
    const long double X0 = C.Job.X0, Y0 = C.Job.Y0;
    // A stretch that surely misses the cardioid and the bulb goes to the lanes at once.
    if (C.Job.ColumnX == nullptr || C.Job.ColumnsMapped < To ||
        !Mandelbrot2BulbsMayMeet(std::fmin(C.Job.ColumnX[From], C.Job.ColumnX[To - 1]),
                                 std::fmax(C.Job.ColumnX[From], C.Job.ColumnX[To - 1]), C.Y)) {
        const std::int32_t Mapped =
            C.Job.ColumnX == nullptr ? 0 : std::max(0, std::min(C.Job.ColumnsMapped, To) - From);
        return ComputeLanes(C, Mapped > 0 ? C.Job.ColumnX + From : nullptr, Mapped, From, Width,
                            C.Escape);
    }
    long double Xs[Stretch];
    std::int32_t Column[Stretch];
    std::uint32_t Escape[Stretch];
    std::int32_t Left = 0;
    TTrapDisk Shared;
    for (std::int32_t c = 0; c < Width; ++c) {
        const long double X = C.Job.ColumnX[From + c];
        if (c % SharedBlock == 0)
            Shared = SharedTrap(C, From + c, std::min(To, From + c + SharedBlock));
        const TTrapDisk Trap = Shared.Exists()              ? Shared
                               : InMandelbrot2Bulbs(X, C.Y) ? Mandelbrot2Trap(X, C.Y, X0, Y0)
                                                            : TTrapDisk{};
        if (!Trap.Exists()) {
            Xs[Left] = X;
            Column[Left++] = c;
            continue;
        }
        C.Escape[c] =
            static_cast<std::uint32_t>(Mandelbrot2TrappedFrom(N, X, C.Y, X0, Y0, X0, Y0, 0, Trap));
        if (AbandonRequested() ||
            (C.Abandon != nullptr && C.Abandon->load(std::memory_order_relaxed)))
            return false;
    }
    if (Left == Width) return ComputeLanes(C, C.Job.ColumnX + From, Width, From, Width, C.Escape);
    if (Left == 0) return true;
    if (!ComputeLanes(C, Xs, Left, From, Left, Escape)) return false;
    for (std::int32_t k = 0; k < Left; ++k)
        C.Escape[Column[k]] = Escape[k];
    return true;
}

} // namespace

bool PairKernelApplies(const TRowJob& Job) {
    return (Job.Formula == &Mandelbrot2 && Job.X0 == 0 && Job.Y0 == 0) || Job.Formula == &Julia2;
}

std::int32_t RenderRowInPairs(const TRowJob& Job, std::uint32_t I, std::uint32_t* Row,
                              const std::atomic<bool>* Abandon, TPairStepsFunc Steps,
                              TJuliaPairStepsFunc JuliaSteps) {
    std::feclearexcept(FpuFaultFlags);
    const long double Ii = I;
    TRowContext C{Job, Steps, JuliaSteps, Ii / Job.SY + Job.YMin, Abandon, AbandonInterval, {}};
    const bool Julia = Job.Formula == &Julia2;
    const long double N = Job.Iterations;
    std::uint32_t Pixels[Stretch];
    for (std::int32_t From = 0; From < Job.Width;) {
        if (Abandon != nullptr && Abandon->load(std::memory_order_relaxed)) return RowAbandoned;
        const std::int32_t To = static_cast<std::int32_t>(
            std::min<std::int64_t>(Job.Width, static_cast<std::int64_t>(From) + Stretch));
        const TStretchEnd End = Julia                         ? ComputeJulia2Stretch(C, From, To)
                                : ComputeStretch(C, From, To) ? TStretchEnd::Computed
                                                              : TStretchEnd::Abandoned;
        if (End == TStretchEnd::Abandoned) return RowAbandoned;
        if (End == TStretchEnd::Plain) {
            // Only the mapping of this stretch's x can have raised a flag so far; the
            // plain way maps them again.
            std::feclearexcept(FpuFaultFlags);
            const std::int32_t Stored = RenderPlainColumns(Job, I, Row, From, To, Abandon);
            if (Stored != To) return Stored;
            From = To;
            continue;
        }
        for (std::int32_t j = From; j < To; ++j) {
            const std::uint32_t Escape = C.Escape[j - From];
            if (Job.Colours != nullptr) {
                Pixels[j - From] =
                    Job.Colours->PixelOfStep(Escape == Inside ? Job.Iterations : Escape - 1);
                continue;
            }
            const long double t =
                Escape == Inside ? 1.0L : static_cast<long double>(Escape - 1) / N;
            Pixels[j - From] = GradPixel(*Job.Grad, t);
        }
        if (std::fetestexcept(FpuFaultFlags)) {
            // Rare: find the faulting pixel the plain way. A flag the lanes raised that the
            // plain routine does not (see PairStepsX87) leaves the stretch complete.
            std::feclearexcept(FpuFaultFlags);
            const std::int32_t Stored = RenderPlainColumns(Job, I, Row, From, To, Abandon);
            if (Stored != To) return Stored;
        } else {
            std::copy(Pixels, Pixels + (To - From), Row + From);
        }
        From = To;
    }
    return Job.Width;
}
