#include "engine/rows/pairRow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/formulas/certifiedTrap.h"
#include "engine/formulas/powerSteps.h"

namespace {

// Julia2 measures its escape from the pixel's point, with the limit 3.
constexpr long double Limit = 3;

// Julia2's test sqrt(D) > 3, the root taken only just above 9 (as in formulas.cpp).
inline bool Escapes(long double D) {
    return D > 9 && (D > 9 * (1 + 0x1p-30L) || std::sqrt(D) > 3);
}

// The checks that follow the escape test of step K of lane p where it did not escape
// (Probe: the bits of its Da, see pairStepsJulia2.h), in the routine's order: the trap,
// the cycle check, the limit N; then the keep of the cycle check. True when the pixel
// ends there: it never escapes.
bool EndsInside(TJuliaPairLanes& Lanes, unsigned p, std::uint32_t K, std::uint64_t Probe) {
    TJuliaLane& L = Lanes.Lane[p];
    const long double tr = L.Zr - Lanes.Tr, ti = L.Zi - Lanes.Ti;
    if (tr * tr + ti * ti < Lanes.R2) return true;
    if (L.Kept.Probe != NothingKept && L.Zr == L.Kept.Zr && L.Zi == L.Kept.Zi) return true;
    if (K == Lanes.Iterations) return true;
    L.CountToKeep(Probe);
    return false;
}

// The last pixel of a group on its own, from step Done on (whose checks are taken).
bool FinishAlone(TPairRow& C, TJuliaPairLanes& Lanes, unsigned p, std::uint32_t Done,
                 std::uint32_t& Escape) {
    TJuliaLane& L = Lanes.Lane[p];
    for (std::uint32_t k = Done + 1; k <= Lanes.Iterations; ++k) {
        TPower2::Step(L.Zr, L.Zi, Lanes.Cr, Lanes.Ci);
        const long double dr = L.Zr - L.X, di = L.Zi - Lanes.Y;
        if (Escapes(dr * dr + di * di)) {
            Escape = k;
            return true;
        }
        const long double ar = L.Zr - static_cast<long double>(L.Xd),
                          ai = L.Zi - static_cast<long double>(Lanes.Yd);
        const double Da = static_cast<double>(ai * ai + ar * ar);
        std::uint64_t Probe;
        std::memcpy(&Probe, &Da, sizeof Probe);
        if (EndsInside(Lanes, p, k, Probe)) break;
        if (!C.Spend(1)) return false;
    }
    Escape = Inside;
    return true;
}

// Escape steps of Width columns of x Xs into Escape, with the trap Disk (none: R2 = 0);
// false when the row is given up. Each lane takes the next column as soon as its pixel
// is done, inside the steps where they decide it.
bool RunLanes(TPairRow& C, const long double* Xs, std::int32_t Width, std::uint32_t* Escape,
              const TTrapDisk& Disk) {
    TJuliaPairLanes Lanes;
    Lanes.Y = C.Y;
    Lanes.Yd = static_cast<double>(C.Y);
    Lanes.Cr = C.Job.X0;
    Lanes.Ci = C.Job.Y0;
    Lanes.Tr = Disk.Cr;
    Lanes.Ti = Disk.Ci;
    Lanes.R2 = Disk.R2;
    SetLaneTrap(Lanes, Disk);
    Lanes.ColumnX = Xs;
    Lanes.Escape = Escape;
    Lanes.End = Width;
    Lanes.Iterations = C.Job.Iterations;
    std::uint32_t Done[2] = {0, 0}; // steps done, their checks taken
    const auto Start = [&](unsigned p) {
        Done[p] = 0;
        if (Lanes.Next >= Width) {
            Lanes.Lane[p].Column = -1;
            return;
        }
        const std::int32_t Column = Lanes.Next++;
        StartJuliaLane(Lanes, p, Column, Xs[Column]);
    };
    const auto Finish = [&](unsigned p, std::uint32_t Step) {
        Escape[Lanes.Lane[p].Column] = Step;
        Start(p);
    };
    Start(0);
    Start(1);
    while (Lanes.Lane[0].Column >= 0 && Lanes.Lane[1].Column >= 0) {
        const std::uint32_t Count = C.Budget;
        Lanes.SetBase(0, Done[0] + 1 + Count);
        Lanes.SetBase(1, Done[1] + 1 + Count);
        unsigned Fired = 0;
        const std::uint32_t Ran = C.JuliaSteps(Lanes, Count, Fired);
        for (unsigned p = 0; p < 2; ++p)
            Done[p] = Lanes.Lane[p].Base - (Count - Ran) - 1;
        for (unsigned p = 0; p < 2; ++p) {
            if ((Fired & FiredInside(p)) != 0) {
                Finish(p, Inside);
            } else if ((Fired & FiredEscape(p)) != 0) {
                const long double D = Lanes.Lane[p].D;
                if (Escapes(D)) {
                    Finish(p, Done[p]);
                } else if (EndsInside(Lanes, p, Done[p], Lanes.Lane[p].Probe)) {
                    Finish(p, Inside);
                }
            }
        }
        if (!C.Spend(Ran)) return false;
    }
    for (unsigned p = 0; p < 2; ++p) {
        if (Lanes.Lane[p].Column < 0) continue;
        std::uint32_t Step = Inside;
        if (!FinishAlone(C, Lanes, p, Done[p], Step)) return false;
        Escape[Lanes.Lane[p].Column] = Step;
    }
    return true;
}

} // namespace

TStretchEnd ComputeJulia2Stretch(TPairRow& C, std::int32_t From, std::int32_t To) {
    const TRowJob& Job = C.Job;
    const std::int32_t Width = To - From;
    if (!(std::fabs(Job.X0) <= 64 && std::fabs(Job.Y0) <= 64 && std::fabs(C.Y) <= 64))
        return TStretchEnd::Plain;
    if (Job.Iterations == 0) {
        std::fill_n(C.Escape, Width, Inside);
        return TStretchEnd::Computed;
    }
    // The columns' x: mapped ahead, or here the same way.
    long double Own[Stretch];
    const long double* Xs = Own;
    if (Job.ColumnX != nullptr && To <= Job.ColumnsMapped) {
        Xs = Job.ColumnX + From;
    } else {
        for (std::int32_t c = 0; c < Width; ++c) {
            const std::int32_t j = From + c;
            if (Job.ColumnX != nullptr && j < Job.ColumnsMapped) {
                Own[c] = Job.ColumnX[j];
            } else {
                const long double J = j;
                Own[c] = J / Job.SX + Job.XMin;
            }
        }
    }
    // The x of the columns are monotone (so is their rounding), and so is each test
    // below in |x - u| for a fixed u: what holds for the first and the last column holds
    // for every column between them.
    const long double First = Xs[0], Last = Xs[Width - 1];
    if (!(std::fabs(First) <= 64 && std::fabs(Last) <= 64)) return TStretchEnd::Plain;
    // The columns whose escape disk holds the trap's cycle use the trap, as the routine
    // does; the others go through the lanes on their own, without it. A copy of the
    // trap, so that its fields stay in registers across the stores below.
    const TJuliaTrap Trap = JuliaTrap<TPower2>(Job.X0, Job.Y0, Limit);
    const bool HasTrap = Trap.Cycle != nullptr;
    if (!HasTrap || (Trap.Inside(First, C.Y) && Trap.Inside(Last, C.Y))) {
        return RunLanes(C, Xs, Width, C.Escape, HasTrap ? Trap.Disk : TTrapDisk{})
                   ? TStretchEnd::Computed
                   : TStretchEnd::Abandoned;
    }
    // The test is monotone in |x - Ur| rounded, which falls and then rises along the row:
    // the columns that pass it are those around the one nearest Ur, a range found by
    // halving. The lanes take the range with the trap and the columns either side without.
    const bool Rising = Last >= First;
    const auto Before = [&](std::int32_t c) { return Rising ? Xs[c] < Trap.Ur : Xs[c] > Trap.Ur; };
    std::int32_t Lo = 0, Hi = Width; // the first column not before Ur
    while (Lo < Hi) {
        const std::int32_t Mid = Lo + (Hi - Lo) / 2;
        if (Before(Mid))
            Lo = Mid + 1;
        else
            Hi = Mid;
    }
    std::int32_t Nearest = Lo == Width ? Width - 1 : Lo;
    if (Lo > 0 && Lo < Width && std::fabs(Xs[Lo - 1] - Trap.Ur) < std::fabs(Xs[Lo] - Trap.Ur))
        Nearest = Lo - 1;
    std::int32_t Begin = Nearest, End = Nearest + 1; // the range that passes
    if (!Trap.Inside(Xs[Nearest], C.Y)) {
        End = Begin;
    } else {
        for (std::int32_t L = 0, H = Nearest; L < H;) { // the first that passes
            const std::int32_t Mid = L + (H - L) / 2;
            if (Trap.Inside(Xs[Mid], C.Y))
                H = Mid;
            else
                L = Mid + 1;
            Begin = H;
        }
        for (std::int32_t L = Nearest + 1, H = Width; L < H;) { // the first after that fails
            const std::int32_t Mid = L + (H - L) / 2;
            if (Trap.Inside(Xs[Mid], C.Y))
                L = Mid + 1;
            else
                H = Mid;
            End = L;
        }
    }
    const struct {
        std::int32_t From, To;
        TTrapDisk Disk;
    } Parts[] = {{0, Begin, {}}, {Begin, End, Trap.Disk}, {End, Width, {}}};
    for (const auto& Part : Parts) {
        if (Part.From < Part.To &&
            !RunLanes(C, Xs + Part.From, Part.To - Part.From, C.Escape + Part.From, Part.Disk))
            return TStretchEnd::Abandoned;
    }
    return TStretchEnd::Computed;
}
