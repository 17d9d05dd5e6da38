#include "engine/formulas/pairStepsJulia2.h"

#include <cmath>
#include <cstring>

#include "engine/formulas/certifiedTrap.h"
#include "engine/formulas/orbitCheck.h"

void StartJuliaLane(TJuliaPairLanes& Lanes, unsigned p, std::int32_t Column, long double X) {
    TJuliaLane& L = Lanes.Lane[p];
    L.Column = Column;
    L.X = X;
    L.Xd = static_cast<double>(X);
    L.Zr = X;
    L.Zi = Lanes.Y;
    L.Kept.Probe = NothingKept;
    L.Kept.Every = FirstKeptStep;
    L.KeepIn = FirstKeptStep;
}

// The lanes' disk: its centre the trap's rounded to doubles, its radius shrunk by their
// distance and by 2^-48 of it twice, so that a z whose test passes in the lanes' rounding
// lies in the trap's disk. With u = 2^-64, a test T' < R2d passes only where the exact
// |z - Td|^2 < R2d / (1 - 4u) < R^2 (R2d is R^2 (1 - 2^-48) with three roundings), and
// |Td - T| <= Shift, so |z - T| < R + Shift < sqrt(R2), which the trap's own test holds
// (its R2 is shrunk for its rounding). None for a centre beyond 64 or a radius used up.
void SetLaneTrap(TJuliaPairLanes& Lanes, const TTrapDisk& Disk) {
    if (!Disk.Exists() || !(std::fabs(Disk.Cr) <= 64 && std::fabs(Disk.Ci) <= 64)) return;
    const double Trd = static_cast<double>(Disk.Cr), Tid = static_cast<double>(Disk.Ci);
    // Exact: each double lies within a rounding of its value.
    const long double Shift = std::fabs(Disk.Cr - static_cast<long double>(Trd)) +
                              std::fabs(Disk.Ci - static_cast<long double>(Tid));
    const long double R = std::sqrt(Disk.R2) * (1 - 0x1p-48L) - 2 * Shift;
    if (!(R > 0)) return;
    Lanes.Trd = Trd;
    Lanes.Tid = Tid;
    Lanes.R2d = static_cast<double>(R * R * (1 - 0x1p-48L));
}

std::uint32_t JuliaPairStepsPlain(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    static_assert(FirstKeptStep > 1, "a lane that takes a column keeps no z at once");
    Fired = 0;
    std::uint32_t Done = 0;
    while (Done < Count) {
        const std::uint32_t Left = Count - Done;
        ++Done;
        for (unsigned p = 0; p < 2; ++p) {
            TJuliaLane& L = Lanes.Lane[p];
            const long double t = L.Zr;
            L.Zr = L.Zr * L.Zr - L.Zi * L.Zi + Lanes.Cr;
            L.Zi = t * 2 * L.Zi + Lanes.Ci;
            const long double dr = L.Zr - static_cast<long double>(L.Xd),
                              di = L.Zi - static_cast<long double>(Lanes.Yd);
            const long double Da = di * di + dr * dr;
            const double Rounded = static_cast<double>(Da);
            std::uint64_t Probe;
            std::memcpy(&Probe, &Rounded, sizeof Probe);
            const bool ColumnLeft = Lanes.Next < Lanes.End;
            std::uint32_t Record = 0;
            bool Ended = false;
            bool Candidate = Da > static_cast<long double>(Lanes.Candidate);
            if (Candidate) {
                const long double er = L.Zr - L.X, ei = L.Zi - Lanes.Y;
                const long double D = er * er + ei * ei;
                const bool Sure = Da > static_cast<long double>(Lanes.Ten) ||
                                  D > static_cast<long double>(Lanes.NineUp);
                Candidate = Sure || D > static_cast<long double>(Lanes.Nine);
                if (Candidate && !(Sure && ColumnLeft)) {
                    L.D = D;
                    L.Probe = Probe;
                    Fired |= FiredEscape(p);
                    continue;
                }
                if (Candidate) {
                    Record = L.Base - Left;
                    Ended = true;
                }
            }
            if (!Candidate) {
                const long double tr = L.Zr - static_cast<long double>(Lanes.Trd),
                                  ti = L.Zi - static_cast<long double>(Lanes.Tid);
                Ended = tr * tr + ti * ti < static_cast<long double>(Lanes.R2d) ||
                        (Probe == L.Kept.Probe && L.Zr == L.Kept.Zr && L.Zi == L.Kept.Zi) ||
                        Left == L.LastLeft;
            }
            if (Ended) {
                if (!ColumnLeft) {
                    Fired |= FiredInside(p);
                    continue;
                }
                Lanes.Escape[L.Column] = Record;
                const std::int32_t Column = Lanes.Next++;
                StartJuliaLane(Lanes, p, Column, Lanes.ColumnX[Column]);
                Lanes.SetBase(p, Left);
                continue;
            }
            L.CountToKeep(Probe);
        }
        if (Fired != 0) break;
    }
    return Done;
}

#if defined(__x86_64__)

// As in pairSteps.cpp, both lanes stay on the register stack for the whole loop, with
// the constant below them:
//   at the top of an iteration   st0..st5 = zr0 zi0 zr1 zi1 Cr Ci
//   during a lane's step         up to two more
// X and Y are loaded as 80-bit values only for a candidate's D; the tests' doubles come
// straight from memory. The candidate test stores Da as a double
// and compares its upper word, as there.
//
// The two lanes are one macro, JULIA_LANE, expanded with the lane's number and the
// positions s0 .. s3 of st(b), st(b + 1), ... (b = 0 or 2: the lane's values lie at
// st(b + t) and st(b + 1 + t) with t values above the lanes; the assembler takes no sums
// inside st()). Its stubs, JULIA_STUBS, lie out of the loop. Labels, each with the lane's
// number and the asm's own number (%=) so that the lanes' copies differ:
//   .LJtop      the top of an iteration
//   .LJesc      the candidate test fired: Da above 10 surely escapes (.LJsure), else
//               .LJexact
//   .LJexact    the routine's D decides: escapes (.LJsure), does not (.LJnotesc, the
//               tests below) or the caller takes its root (.LJfire)
//   .LJsure     the pixel escapes: the next column, or with none left .LJfire
//   .LJfire     D and the probe for the caller, FiredEscape
//   .LJcand     Da's bits equal the kept ones: z compared exactly with the kept z
//   .LJnocyc    back from .LJcand without a cycle: the test of step N
//   .LJinside   the pixel never escapes (trap, cycle or step N): records 0
//   .LJtake     records Tmp and takes the next column, or with none left notes FiredInside
//   .LJkeep     the iteration keeps z and the bits of its Da
//   .LJdone     the lane's iteration is over
//   .LJout      leave the loop
#define JULIA_X87_OFFSETS                                                                        \
    ".set JL_LANE, %c[oLane]\n\t"                                                                \
    ".set JL_ZR, %c[oZr]\n\t"                                                                    \
    ".set JL_ZI, %c[oZi]\n\t"                                                                    \
    ".set JL_X, %c[oX]\n\t"                                                                      \
    ".set JL_XD, %c[oXd]\n\t"                                                                    \
    ".set JL_D, %c[oD]\n\t"                                                                      \
    ".set JL_PROBE, %c[oProbe]\n\t"                                                              \
    ".set JL_KZR, %c[oKZr]\n\t"                                                                  \
    ".set JL_KZI, %c[oKZi]\n\t"                                                                  \
    ".set JL_KPROBE, %c[oKProbe]\n\t"                                                            \
    ".set JL_KEVERY, %c[oKEvery]\n\t"                                                            \
    ".set JL_KEEPIN, %c[oKeepIn]\n\t"                                                            \
    ".set JL_COLUMN, %c[oColumn]\n\t"                                                            \
    ".set JL_BASE, %c[oBase]\n\t"                                                                \
    ".set JL_LASTLEFT, %c[oLastLeft]\n\t"                                                        \

#define JULIA_X87_SHARED_OFFSETS                                                                 \
    ".set JL_Y, %c[oY]\n\t"                                                                      \
    ".set JL_YD, %c[oYd]\n\t"                                                                    \
    ".set JL_CR, %c[oCr]\n\t"                                                                    \
    ".set JL_CI, %c[oCi]\n\t"                                                                    \
    ".set JL_TRD, %c[oTrd]\n\t"                                                                  \
    ".set JL_TID, %c[oTid]\n\t"                                                                  \
    ".set JL_R2D, %c[oR2d]\n\t"                                                                  \
    ".set JL_NINE, %c[oNine]\n\t"                                                                \
    ".set JL_CAND, %c[oCand]\n\t"                                                                \
    ".set JL_TEN, %c[oTen]\n\t"                                                                  \
    ".set JL_NINEUP, %c[oNineUp]\n\t"                                                            \
    ".set JL_COLUMNX, %c[oColumnX]\n\t"                                                          \
    ".set JL_ESCAPE, %c[oEscape]\n\t"                                                            \
    ".set JL_NEXT, %c[oNext]\n\t"                                                                \
    ".set JL_END, %c[oEnd]\n\t"                                                                  \
    ".set JL_N, %c[oN]\n\t"

// A field of lane \lane.
#define JL_OF(Field) "\\lane*JL_LANE+" Field "(%[L])"

// One lane's iteration; t counts the values above the lanes' four (at most two).
#define JULIA_LANE_MACRO                                                                         \
    ".macro JULIA_LANE lane, s0, s1, s2, s3\n\t"                                                 \
    /* zr' = zr * zr - zi * zi + Cr */                                                           \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fmul %%st(0), %%st\n\t"      /* b                                 t = 1 */                  \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fmul %%st(0), %%st\n\t"      /* a b                               t = 2 */                  \
    "fsubp\n\t"                   /* a - b       (st1 := st0 - st1, pop) */                      \
    "fadd %%st(5), %%st\n\t"      /* zr'         (Cr at st(4 + t))     t = 1 */                  \
    /* zi' = (zr * 2) * zi + Ci */                                                               \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fadd %%st(0), %%st\n\t"      /* 2zr zr'                           t = 2 */                  \
    "fmul %%st(\\s3), %%st\n\t"                                                                  \
    "fadd %%st(7), %%st\n\t"      /* zi' zr'     (Ci at st(5 + t)) */                            \
    "fstp %%st(\\s3)\n\t"                                                                        \
    "fstp %%st(\\s1)\n\t"         /* the lane holds zr' zi'            t = 0 */                  \
    /* Da = (zi' - Yd)^2 + (zr' - Xd)^2 */                                                       \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fsubl JL_YD(%[L])\n\t"                                                                      \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fsubl " JL_OF("JL_XD") "\n\t"                                                               \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "faddp\n\t"                   /* Da                                t = 1 */                  \
    "fldl JL_CAND(%[L])\n\t"                                                                     \
    "fcomip %%st(1), %%st\n\t"                                                                   \
    "jb .LJesc\\lane\\()_%=\n\t"                                                                 \
    "fstpl (%[P])\n\t"            /* the probe                         t = 0 */                  \
    ".LJnotesc\\lane\\()_%=:\n\t"                                                              \
    /* the trap: (zr' - Trd)^2 + (zi' - Tid)^2 < R2d */                                          \
    "fld %%st(\\s0)\n\t"                                                                         \
    "fsubl JL_TRD(%[L])\n\t"                                                                     \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "fld %%st(\\s2)\n\t"                                                                         \
    "fsubl JL_TID(%[L])\n\t"                                                                     \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "faddp\n\t"                                                                                  \
    "fldl JL_R2D(%[L])\n\t"                                                                      \
    "fcomip %%st(1), %%st\n\t"                                                                   \
    "fstp %%st(0)\n\t"                                                                           \
    "ja .LJinside\\lane\\()_%=\n\t"                                                              \
    /* the cycle check: the bits of Da, then z */                                                \
    "mov (%[P]), %[Scratch]\n\t"                                                                 \
    "cmp " JL_OF("JL_KPROBE") ", %[Scratch]\n\t"                                                 \
    "je .LJcand\\lane\\()_%=\n\t"                                                                \
    ".LJnocyc\\lane\\()_%=:\n\t"                                                                 \
    "cmp " JL_OF("JL_LASTLEFT") ", %[Left]\n\t"                                                  \
    "je .LJinside\\lane\\()_%=\n\t"                                                              \
    "subq $1, " JL_OF("JL_KEEPIN") "\n\t"                                                        \
    "jz .LJkeep\\lane\\()_%=\n\t"                                                                \
    ".LJdone\\lane\\()_%=:\n\t"                                                                  \
    ".endm\n\t"

// The routine's D = (zr' - X)^2 + (zi' - Y)^2 pushed, at t = 0 (in a stub of the lane).
#define JULIA_D                                                                                  \
    "fldt JL_Y(%[L])\n\t"                                                                        \
    "fsubr %%st(\\s2), %%st\n\t"                                                                 \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "fldt " JL_OF("JL_X") "\n\t"                                                                 \
    "fsubr %%st(\\s2), %%st\n\t"                                                                 \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "faddp\n\t"

// The lane's stubs, out of the loop; each goes back to .LJdone, .LJnotesc or .LJnocyc.
#define JULIA_STUBS_MACRO                                                                        \
    ".macro JULIA_STUBS lane, s0, s1, s2, s3\n\t"                                                \
    ".LJesc\\lane\\()_%=:\n\t"   /* Da                                t = 1 */                  \
    "fldl JL_TEN(%[L])\n\t"                                                                      \
    "fcomip %%st(1), %%st\n\t"                                                                   \
    "fstpl (%[P])\n\t"            /* the probe, keeping the flags      t = 0 */                  \
    "jae .LJexact\\lane\\()_%=\n\t"                                                              \
    ".LJsure\\lane\\()_%=:\n\t"                                                                  \
    "mov JL_NEXT(%[L]), %k[Tmp]\n\t"                                                             \
    "cmp JL_END(%[L]), %k[Tmp]\n\t"                                                              \
    "jge .LJfire\\lane\\()_%=\n\t"                                                               \
    "mov " JL_OF("JL_BASE") ", %k[Tmp]\n\t"                                                      \
    "sub %[Left], %k[Tmp]\n\t"    /* the escape step */                                          \
    "jmp .LJtake\\lane\\()_%=\n\t"                                                               \
    ".LJexact\\lane\\()_%=:\n\t"  /* the routine's D decides */                                   \
    JULIA_D                                                                                      \
    "fldl JL_NINEUP(%[L])\n\t"                                                                   \
    "fcomip %%st(1), %%st\n\t"                                                                   \
    "jb .LJsureD\\lane\\()_%=\n\t"                                                               \
    "fldl JL_NINE(%[L])\n\t"                                                                     \
    "fcomip %%st(1), %%st\n\t"                                                                   \
    "fstp %%st(0)\n\t"                                                                           \
    "jb .LJfire\\lane\\()_%=\n\t"                                                                \
    "jmp .LJnotesc\\lane\\()_%=\n\t"                                                             \
    ".LJsureD\\lane\\()_%=:\n\t"                                                                 \
    "fstp %%st(0)\n\t"                                                                           \
    "jmp .LJsure\\lane\\()_%=\n\t"                                                               \
    ".LJfire\\lane\\()_%=:\n\t"   /* D and the probe for the caller */                            \
    JULIA_D                                                                                      \
    "fstpt " JL_OF("JL_D") "\n\t"                                                                \
    "mov (%[P]), %[Scratch]\n\t"                                                                 \
    "mov %[Scratch], " JL_OF("JL_PROBE") "\n\t"                                                  \
    "or $(1 << \\lane), %[Fired]\n\t" /* FiredEscape */                                          \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    ".LJcand\\lane\\()_%=:\n\t"                                                                  \
    "fldt " JL_OF("JL_KZR") "\n\t"                                                               \
    "fucomip %%st(\\s1), %%st\n\t"                                                               \
    "jp .LJnocyc\\lane\\()_%=\n\t"                                                               \
    "jne .LJnocyc\\lane\\()_%=\n\t"                                                              \
    "fldt " JL_OF("JL_KZI") "\n\t"                                                               \
    "fucomip %%st(\\s2), %%st\n\t"                                                               \
    "jp .LJnocyc\\lane\\()_%=\n\t"                                                               \
    "jne .LJnocyc\\lane\\()_%=\n\t"                                                              \
    ".LJinside\\lane\\()_%=:\n\t"                                                                \
    "xor %k[Tmp], %k[Tmp]\n\t"                                                                   \
    ".LJtake\\lane\\()_%=:\n\t"                                                                  \
    "mov JL_NEXT(%[L]), %k[Scratch]\n\t"                                                         \
    "cmp JL_END(%[L]), %k[Scratch]\n\t"                                                          \
    "jl 1f\n\t"                                                                                  \
    "or $(4 << \\lane), %[Fired]\n\t" /* FiredInside: Tmp is 0 here */                           \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    "1:\n\t"                                                                                     \
    "movslq " JL_OF("JL_COLUMN") ", %[Scratch]\n\t"                                              \
    "shl $2, %[Scratch]\n\t"                                                                     \
    "add JL_ESCAPE(%[L]), %[Scratch]\n\t"                                                        \
    "mov %k[Tmp], (%[Scratch])\n\t"                                                              \
    "movslq JL_NEXT(%[L]), %[Scratch]\n\t"                                                       \
    "mov %k[Scratch], " JL_OF("JL_COLUMN") "\n\t"                                                \
    "addl $1, JL_NEXT(%[L])\n\t"                                                                 \
    "mov %[Left], " JL_OF("JL_BASE") "\n\t"                                                      \
    "shl $4, %[Scratch]\n\t"                                                                     \
    "add JL_COLUMNX(%[L]), %[Scratch]\n\t"                                                       \
    "fldt (%[Scratch])\n\t"       /* the column's x                    t = 1 */                  \
    "fld %%st(0)\n\t"                                                                            \
    "fstpt " JL_OF("JL_X") "\n\t"                                                                \
    "fld %%st(0)\n\t"                                                                            \
    "fstpl " JL_OF("JL_XD") "\n\t"                                                               \
    "fstp %%st(\\s1)\n\t"         /* zr: the point's x                 t = 0 */                  \
    "fldt JL_Y(%[L])\n\t"                                                                        \
    "fstp %%st(\\s2)\n\t"         /* zi: the row's y */                                          \
    /* its step N comes N iterations on (Left - N; none in this call: 0) */                     \
    "mov %[Left], %k[Tmp]\n\t"                                                                   \
    "xor %k[Scratch], %k[Scratch]\n\t"                                                           \
    "sub JL_N(%[L]), %k[Tmp]\n\t"                                                                \
    "cmovbe %k[Scratch], %k[Tmp]\n\t"                                                            \
    "mov %k[Tmp], " JL_OF("JL_LASTLEFT") "\n\t"                                                  \
    "mov %[Nothing], %[Tmp]\n\t"                                                                 \
    "mov %[Tmp], " JL_OF("JL_KPROBE") "\n\t"                                                     \
    "movq %[First], " JL_OF("JL_KEVERY") "\n\t"                                                  \
    "movq %[First], " JL_OF("JL_KEEPIN") "\n\t"                                                  \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    ".LJkeep\\lane\\()_%=:\n\t"   /* Scratch holds the bits of Da */                             \
    "mov %[Scratch], " JL_OF("JL_KPROBE") "\n\t"                                                 \
    "fld %%st(\\s0)\n\t"                                                                         \
    "fstpt " JL_OF("JL_KZR") "\n\t"                                                              \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fstpt " JL_OF("JL_KZI") "\n\t"                                                              \
    "mov " JL_OF("JL_KEVERY") ", %[Tmp]\n\t"                                                     \
    "mov %[Tmp], " JL_OF("JL_KEEPIN") "\n\t"                                                     \
    "shlq $1, " JL_OF("JL_KEVERY") "\n\t"                                                        \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    ".endm\n\t"

std::uint32_t JuliaPairStepsX87(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    static_assert(FiredEscape(1) == (1u << 1) && FiredInside(1) == (4u << 1),
                  "the stubs set these bits");
    std::uint32_t Left = Count, FiredBits = 0;
    std::uint64_t Probe; // Da as a double (its upper word at 4 + Probe)
    std::uint64_t Scratch, Tmp;
    // The offsets first, in asms of their own: an asm takes at most 30 operands, and the
    // assembler keeps the names for the rest of the file.
    asm volatile(JULIA_X87_OFFSETS
                 :
                 : [oLane] "i"(sizeof(TJuliaLane)), [oZr] "i"(offsetof(TJuliaLane, Zr)),
                   [oZi] "i"(offsetof(TJuliaLane, Zi)), [oX] "i"(offsetof(TJuliaLane, X)),
                   [oXd] "i"(offsetof(TJuliaLane, Xd)), [oD] "i"(offsetof(TJuliaLane, D)),
                   [oProbe] "i"(offsetof(TJuliaLane, Probe)),
                   [oKZr] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Zr)),
                   [oKZi] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Zi)),
                   [oKProbe] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Probe)),
                   [oKEvery] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Every)),
                   [oKeepIn] "i"(offsetof(TJuliaLane, KeepIn)),
                   [oColumn] "i"(offsetof(TJuliaLane, Column)),
                   [oBase] "i"(offsetof(TJuliaLane, Base)),
                   [oLastLeft] "i"(offsetof(TJuliaLane, LastLeft)));
    asm volatile(JULIA_X87_SHARED_OFFSETS
                 :
                 : [oY] "i"(offsetof(TJuliaPairLanes, Y)), [oYd] "i"(offsetof(TJuliaPairLanes, Yd)),
                   [oCr] "i"(offsetof(TJuliaPairLanes, Cr)), [oCi] "i"(offsetof(TJuliaPairLanes, Ci)),
                   [oTrd] "i"(offsetof(TJuliaPairLanes, Trd)),
                   [oTid] "i"(offsetof(TJuliaPairLanes, Tid)),
                   [oR2d] "i"(offsetof(TJuliaPairLanes, R2d)),
                   [oNine] "i"(offsetof(TJuliaPairLanes, Nine)),
                   [oCand] "i"(offsetof(TJuliaPairLanes, Candidate)),
                   [oTen] "i"(offsetof(TJuliaPairLanes, Ten)),
                   [oNineUp] "i"(offsetof(TJuliaPairLanes, NineUp)),
                   [oColumnX] "i"(offsetof(TJuliaPairLanes, ColumnX)),
                   [oEscape] "i"(offsetof(TJuliaPairLanes, Escape)),
                   [oNext] "i"(offsetof(TJuliaPairLanes, Next)),
                   [oEnd] "i"(offsetof(TJuliaPairLanes, End)),
                   [oN] "i"(offsetof(TJuliaPairLanes, Iterations)));
    asm volatile(JULIA_LANE_MACRO JULIA_STUBS_MACRO
                 "fldt JL_CI(%[L])\n\t"
                 "fldt JL_CR(%[L])\n\t"
                 "fldt JL_LANE+JL_ZI(%[L])\n\t"
                 "fldt JL_LANE+JL_ZR(%[L])\n\t"
                 "fldt JL_ZI(%[L])\n\t"
                 "fldt JL_ZR(%[L])\n\t" // zr0 zi0 zr1 zi1 Cr Ci
                 ".LJtop_%=:\n\t"
                 "JULIA_LANE 0, 0, 1, 2, 3\n\t"
                 "JULIA_LANE 1, 2, 3, 4, 5\n\t"
                 "sub $1, %[Left]\n\t"
                 "jz .LJout_%=\n\t"
                 "test %[Fired], %[Fired]\n\t"
                 "jz .LJtop_%=\n\t"
                 "jmp .LJout_%=\n\t"
                 "JULIA_STUBS 0, 0, 1, 2, 3\n\t"
                 "JULIA_STUBS 1, 2, 3, 4, 5\n\t"
                 ".LJout_%=:\n\t"
                 "fstpt JL_ZR(%[L])\n\t"
                 "fstpt JL_ZI(%[L])\n\t"
                 "fstpt JL_LANE+JL_ZR(%[L])\n\t"
                 "fstpt JL_LANE+JL_ZI(%[L])\n\t"
                 "fstp %%st(0)\n\t"
                 "fstp %%st(0)\n\t"
                 ".purgem JULIA_LANE\n\t"
                 ".purgem JULIA_STUBS\n\t"
                 : [Left] "+r"(Left), [Fired] "+r"(FiredBits), [Scratch] "=&r"(Scratch),
                   [Tmp] "=&r"(Tmp)
                 : [L] "r"(&Lanes), [P] "r"(&Probe), [Nothing] "i"(NothingKept),
                   [First] "i"(FirstKeptStep)
                 // The lanes, the probe and the results are reached through pointers.
                 : "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",
                   "st(7)");
    Fired = FiredBits;
    return Count - Left;
}

#undef JL_OF
#undef JULIA_D

#else

std::uint32_t JuliaPairStepsX87(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    return JuliaPairStepsPlain(Lanes, Count, Fired);
}

#endif
