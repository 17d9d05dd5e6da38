#include "engine/formulas/pairStepsJulia2.h"

#include <cstring>

#include "engine/formulas/orbitCheck.h"

namespace {
// The upper words of the doubles 9 and 10 (from 9 the candidate test fires: rounding is
// monotone, so D > 9 gives a double of at least 9), and of infinity. A D whose double
// lies above 10 and is finite surely escapes: its root exceeds 3.
constexpr std::uint32_t NineHigh = 0x40220000u, TenHigh = 0x40240000u, InfHigh = 0x7FF00000u;

bool SurelyEscapes(std::uint32_t High) {
    return High > TenHigh && High < InfHigh;
}
} // namespace

void StartJuliaLane(TJuliaPairLanes& Lanes, unsigned p, std::int32_t Column, long double X) {
    TJuliaLane& L = Lanes.Lane[p];
    L.Column = Column;
    L.X = X;
    L.Zr = X;
    L.Zi = Lanes.Y;
    L.Kept.Probe = NothingKept;
    L.Kept.Every = FirstKeptStep;
    L.KeepIn = FirstKeptStep;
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
            const long double dr = L.Zr - L.X, di = L.Zi - Lanes.Y;
            const long double D = dr * dr + di * di;
            const double Rounded = static_cast<double>(D);
            std::uint64_t Probe;
            std::memcpy(&Probe, &Rounded, sizeof Probe);
            const auto High = static_cast<std::uint32_t>(Probe >> 32);
            const bool ColumnLeft = Lanes.Next < Lanes.End;
            std::uint32_t Record = 0;
            bool Ended = false;
            if (High >= NineHigh && !(SurelyEscapes(High) && ColumnLeft)) {
                L.D = D;
                Fired |= FiredEscape(p);
                continue;
            }
            if (High >= NineHigh) {
                Record = L.Base - Left;
                Ended = true;
            } else {
                const long double tr = L.Zr - Lanes.Tr, ti = L.Zi - Lanes.Ti;
                Ended = tr * tr + ti * ti < Lanes.R2 ||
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
            if (--L.KeepIn == 0) {
                L.Kept.Probe = Probe;
                L.Kept.Zr = L.Zr;
                L.Kept.Zi = L.Zi;
                L.KeepIn = L.Kept.Every;
                L.Kept.Every *= 2;
            }
        }
        if (Fired != 0) break;
    }
    return Done;
}

#if defined(__x86_64__)

// As in pairSteps.cpp, both lanes stay on the register stack for the whole loop:
//   at the top of an iteration   st0..st3 = zr0 zi0 zr1 zi1
//   during a lane's step         up to three more
// The lanes' x, the row's y, the constant and the trap are loaded from memory where they
// are used (an 80-bit value cannot be an operand of the arithmetic). The candidate test
// stores D as a double and compares its upper word, as there; a D beyond the double range
// raises the overflow flag on that store, and the caller then recomputes the stretch the
// plain way, where it does not arise (only speed is lost).
//
// The two lanes are one macro, JULIA_LANE, expanded with the lane's number and the
// positions st(b), st(b + 1), ... of its values (b = 0 or 2; the assembler takes no sums
// inside st()). Its stubs, JULIA_STUBS, lie out of the loop. Labels, each with the lane's
// number and the asm's own number (%=) so that both lanes' copies differ:
//   .LJtop      the top of an iteration
//   .LJesc      the candidate test fired: surely escapes (take the next column) or not
//               (D recomputed for the caller, FiredEscape)
//   .LJtrap     the trap holds: the pixel never escapes
//   .LJcand     the D equals the kept one's: z compared exactly with the kept z
//   .LJinside   the pixel never escapes (trap, cycle or step N): record 0
//   .LJtake     record Tmp and take the next column, or with none left note FiredInside
//   .LJnocyc    back from .LJcand without a cycle: the test of step N
//   .LJkeep     the iteration keeps z and its D; .LJkept back from there
//   .LJdone     the lane's iteration is over
//   .LJout      leave the loop
// Offsets of the fields, named (see the static_asserts in the header).
#define JULIA_X87_OFFSETS                                                                        \
    ".set JL_LANE, %c[oLane]\n\t"                                                                \
    ".set JL_ZR, %c[oZr]\n\t"                                                                    \
    ".set JL_ZI, %c[oZi]\n\t"                                                                    \
    ".set JL_X, %c[oX]\n\t"                                                                      \
    ".set JL_D, %c[oD]\n\t"                                                                      \
    ".set JL_KZR, %c[oKZr]\n\t"                                                                  \
    ".set JL_KZI, %c[oKZi]\n\t"                                                                  \
    ".set JL_KPROBE, %c[oKProbe]\n\t"                                                            \
    ".set JL_KEVERY, %c[oKEvery]\n\t"                                                            \
    ".set JL_KEEPIN, %c[oKeepIn]\n\t"                                                            \
    ".set JL_COLUMN, %c[oColumn]\n\t"                                                            \
    ".set JL_BASE, %c[oBase]\n\t"                                                                \
    ".set JL_LASTLEFT, %c[oLastLeft]\n\t"                                                        \
    ".set JL_Y, %c[oY]\n\t"                                                                      \
    ".set JL_CR, %c[oCr]\n\t"                                                                    \
    ".set JL_CI, %c[oCi]\n\t"                                                                    \
    ".set JL_TR, %c[oTr]\n\t"                                                                    \
    ".set JL_TI, %c[oTi]\n\t"                                                                    \
    ".set JL_R2, %c[oR2]\n\t"                                                                    \
    ".set JL_COLUMNX, %c[oColumnX]\n\t"                                                          \
    ".set JL_ESCAPE, %c[oEscape]\n\t"                                                            \
    ".set JL_NEXT, %c[oNext]\n\t"                                                                \
    ".set JL_END, %c[oEnd]\n\t"                                                                  \
    ".set JL_N, %c[oN]\n\t"

// One lane's iteration; t counts the values above the lanes' four.
#define JULIA_LANE_MACRO                                                                         \
    ".macro JULIA_LANE lane, s0, s1, s2, s3\n\t"                                                 \
    /* zi' = (zr * 2) * zi + Ci */                                                               \
    "fld %%st(\\s0)\n\t"                          /* zr                     t = 1 */             \
    "fadd %%st(0), %%st\n\t"                      /* 2zr */                                      \
    "fmul %%st(\\s2), %%st\n\t"                   /* p = 2zr * zi */                             \
    "fldt JL_CI(%[L])\n\t"                                                                       \
    "faddp\n\t"                                   /* zi'                    t = 1 */             \
    /* zr' = zr * zr - zi * zi + Cr */                                                           \
    "fld %%st(\\s2)\n\t"                                                                         \
    "fmul %%st(0), %%st\n\t"                      /* b zi'                  t = 2 */             \
    "fld %%st(\\s2)\n\t"                                                                         \
    "fmul %%st(0), %%st\n\t"                      /* a b zi'                t = 3 */             \
    "fsubp\n\t"                                   /* a - b zi'  (st1 := st0 - st1, pop) */       \
    "fldt JL_CR(%[L])\n\t"                                                                       \
    "faddp\n\t"                                   /* zr' zi'                t = 2 */             \
    "fstp %%st(\\s2)\n\t"                                                                        \
    "fstp %%st(\\s2)\n\t"                         /* the lane holds zr' zi' t = 0 */             \
    /* D = (zr' - X)^2 + (zi' - Y)^2 */                                                          \
    "fldt JL_Y(%[L])\n\t"                                                                        \
    "fsubr %%st(\\s2), %%st\n\t"                  /* di = zi' - Y */                             \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "fldt \\lane*JL_LANE+JL_X(%[L])\n\t"                                                         \
    "fsubr %%st(\\s2), %%st\n\t"                  /* dr = zr' - X */                             \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "faddp\n\t"                                   /* D                      t = 1 */             \
    "fstpl (%[P])\n\t"                                                                           \
    "cmpl $0x40220000, 4(%[P])\n\t"                                                              \
    "jae .LJesc\\lane\\()_%=\n\t"                                                                \
    /* the trap: (zr' - Tr)^2 + (zi' - Ti)^2 < R2 */                                             \
    "fldt JL_TR(%[L])\n\t"                                                                       \
    "fsubr %%st(\\s1), %%st\n\t"                                                                 \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "fldt JL_TI(%[L])\n\t"                                                                       \
    "fsubr %%st(\\s3), %%st\n\t"                                                                 \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "faddp\n\t"                                                                                  \
    "fldt JL_R2(%[L])\n\t"                                                                       \
    "fcomip %%st(1), %%st\n\t"                                                                   \
    "fstp %%st(0)\n\t"                                                                           \
    "ja .LJinside\\lane\\()_%=\n\t"                                                              \
    /* the cycle check: the bits of D, then z */                                                 \
    "mov (%[P]), %[Scratch]\n\t"                                                                 \
    "cmp \\lane*JL_LANE+JL_KPROBE(%[L]), %[Scratch]\n\t"                                         \
    "je .LJcand\\lane\\()_%=\n\t"                                                                \
    ".LJnocyc\\lane\\()_%=:\n\t"                                                                 \
    "cmp \\lane*JL_LANE+JL_LASTLEFT(%[L]), %[Left]\n\t"                                          \
    "je .LJinside\\lane\\()_%=\n\t"                                                              \
    "subq $1, \\lane*JL_LANE+JL_KEEPIN(%[L])\n\t"                                                \
    "jz .LJkeep\\lane\\()_%=\n\t"                                                                \
    ".LJdone\\lane\\()_%=:\n\t"                                                                  \
    ".endm\n\t"

// The lane's stubs, out of the loop; each goes back to .LJdone or .LJnocyc.
#define JULIA_STUBS_MACRO                                                                        \
    ".macro JULIA_STUBS lane, s0, s1, s2, s3\n\t"                                                \
    ".LJesc\\lane\\()_%=:\n\t"                                                                   \
    "cmpl $0x40240000, 4(%[P])\n\t"                                                              \
    "jbe .LJfire\\lane\\()_%=\n\t"                                                               \
    "cmpl $0x7FF00000, 4(%[P])\n\t"                                                              \
    "jae .LJfire\\lane\\()_%=\n\t"                                                               \
    "mov JL_NEXT(%[L]), %k[Tmp]\n\t"                                                             \
    "cmp JL_END(%[L]), %k[Tmp]\n\t"                                                              \
    "jge .LJfire\\lane\\()_%=\n\t"                                                               \
    "mov \\lane*JL_LANE+JL_BASE(%[L]), %k[Tmp]\n\t"                                              \
    "sub %[Left], %k[Tmp]\n\t"                    /* the escape step */                          \
    "jmp .LJtake\\lane\\()_%=\n\t"                                                               \
    ".LJfire\\lane\\()_%=:\n\t"                   /* D for the caller, as computed above */      \
    "fldt JL_Y(%[L])\n\t"                                                                        \
    "fsubr %%st(\\s2), %%st\n\t"                                                                 \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "fldt \\lane*JL_LANE+JL_X(%[L])\n\t"                                                         \
    "fsubr %%st(\\s2), %%st\n\t"                                                                 \
    "fmul %%st(0), %%st\n\t"                                                                     \
    "faddp\n\t"                                                                                  \
    "fstpt \\lane*JL_LANE+JL_D(%[L])\n\t"                                                        \
    "or $(1 << \\lane), %[Fired]\n\t"             /* FiredEscape */                              \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    ".LJcand\\lane\\()_%=:\n\t"                                                                  \
    "fldt \\lane*JL_LANE+JL_KZR(%[L])\n\t"                                                       \
    "fucomip %%st(\\s1), %%st\n\t"                                                               \
    "jp .LJnocyc\\lane\\()_%=\n\t"                                                               \
    "jne .LJnocyc\\lane\\()_%=\n\t"                                                              \
    "fldt \\lane*JL_LANE+JL_KZI(%[L])\n\t"                                                       \
    "fucomip %%st(\\s2), %%st\n\t"                                                               \
    "jp .LJnocyc\\lane\\()_%=\n\t"                                                               \
    "jne .LJnocyc\\lane\\()_%=\n\t"                                                              \
    ".LJinside\\lane\\()_%=:\n\t"                                                                \
    "xor %k[Tmp], %k[Tmp]\n\t"                                                                   \
    ".LJtake\\lane\\()_%=:\n\t"                   /* records Tmp, takes the next column */       \
    "mov JL_NEXT(%[L]), %k[Scratch]\n\t"                                                         \
    "cmp JL_END(%[L]), %k[Scratch]\n\t"                                                          \
    "jl 1f\n\t"                                                                                  \
    "or $(4 << \\lane), %[Fired]\n\t"             /* FiredInside: Tmp is 0 here */               \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    "1:\n\t"                                                                                     \
    "movslq \\lane*JL_LANE+JL_COLUMN(%[L]), %[Scratch]\n\t"                                      \
    "shl $2, %[Scratch]\n\t"                                                                     \
    "add JL_ESCAPE(%[L]), %[Scratch]\n\t"                                                        \
    "mov %k[Tmp], (%[Scratch])\n\t"                                                              \
    "movslq JL_NEXT(%[L]), %[Scratch]\n\t"                                                       \
    "mov %k[Scratch], \\lane*JL_LANE+JL_COLUMN(%[L])\n\t"                                        \
    "addl $1, JL_NEXT(%[L])\n\t"                                                                 \
    "mov %[Left], \\lane*JL_LANE+JL_BASE(%[L])\n\t"                                              \
    "shl $4, %[Scratch]\n\t"                                                                     \
    "add JL_COLUMNX(%[L]), %[Scratch]\n\t"                                                       \
    "fldt (%[Scratch])\n\t"                       /* the column's x                t = 1 */     \
    "fld %%st(0)\n\t"                                                                            \
    "fstpt \\lane*JL_LANE+JL_X(%[L])\n\t"                                                        \
    "fstp %%st(\\s1)\n\t"                         /* zr: the point's x             t = 0 */     \
    "fldt JL_Y(%[L])\n\t"                                                                        \
    "fstp %%st(\\s2)\n\t"                         /* zi: the row's y */                          \
    /* its step N comes N iterations on (Left - N; none in this call: 0) */                     \
    "mov %[Left], %k[Tmp]\n\t"                                                                   \
    "xor %k[Scratch], %k[Scratch]\n\t"                                                           \
    "sub JL_N(%[L]), %k[Tmp]\n\t"                                                                \
    "cmovbe %k[Scratch], %k[Tmp]\n\t"                                                            \
    "mov %k[Tmp], \\lane*JL_LANE+JL_LASTLEFT(%[L])\n\t"                                          \
    "mov %[Nothing], %[Tmp]\n\t"                                                                 \
    "mov %[Tmp], \\lane*JL_LANE+JL_KPROBE(%[L])\n\t"                                             \
    "movq %[First], \\lane*JL_LANE+JL_KEVERY(%[L])\n\t"                                          \
    "movq %[First], \\lane*JL_LANE+JL_KEEPIN(%[L])\n\t"                                          \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    ".LJkeep\\lane\\()_%=:\n\t"                   /* Scratch holds the bits of D */              \
    "mov %[Scratch], \\lane*JL_LANE+JL_KPROBE(%[L])\n\t"                                         \
    "fld %%st(\\s0)\n\t"                                                                         \
    "fstpt \\lane*JL_LANE+JL_KZR(%[L])\n\t"                                                      \
    "fld %%st(\\s1)\n\t"                                                                         \
    "fstpt \\lane*JL_LANE+JL_KZI(%[L])\n\t"                                                      \
    "mov \\lane*JL_LANE+JL_KEVERY(%[L]), %[Tmp]\n\t"                                             \
    "mov %[Tmp], \\lane*JL_LANE+JL_KEEPIN(%[L])\n\t"                                             \
    "shlq $1, \\lane*JL_LANE+JL_KEVERY(%[L])\n\t"                                                \
    "jmp .LJdone\\lane\\()_%=\n\t"                                                               \
    ".endm\n\t"

std::uint32_t JuliaPairStepsX87(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    static_assert(FiredEscape(1) == (1u << 1) && FiredInside(1) == (4u << 1),
                  "the stubs set these bits");
    std::uint32_t Left = Count, FiredBits = 0;
    std::uint64_t Probe; // D as a double (its upper word at 4 + Probe)
    std::uint64_t Scratch, Tmp;
    // The offsets first: an asm takes at most 30 operands, and the assembler keeps the
    // names for the rest of the file.
    asm volatile(JULIA_X87_OFFSETS
                 :
                 : [oLane] "i"(sizeof(TJuliaLane)),
                   [oZr] "i"(offsetof(TJuliaLane, Zr)), [oZi] "i"(offsetof(TJuliaLane, Zi)),
                   [oX] "i"(offsetof(TJuliaLane, X)), [oD] "i"(offsetof(TJuliaLane, D)),
                   [oKZr] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Zr)),
                   [oKZi] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Zi)),
                   [oKProbe] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Probe)),
                   [oKEvery] "i"(offsetof(TJuliaLane, Kept) + offsetof(TKeptZ, Every)),
                   [oKeepIn] "i"(offsetof(TJuliaLane, KeepIn)),
                   [oColumn] "i"(offsetof(TJuliaLane, Column)),
                   [oBase] "i"(offsetof(TJuliaLane, Base)),
                   [oLastLeft] "i"(offsetof(TJuliaLane, LastLeft)),
                   [oY] "i"(offsetof(TJuliaPairLanes, Y)), [oCr] "i"(offsetof(TJuliaPairLanes, Cr)),
                   [oCi] "i"(offsetof(TJuliaPairLanes, Ci)), [oTr] "i"(offsetof(TJuliaPairLanes, Tr)),
                   [oTi] "i"(offsetof(TJuliaPairLanes, Ti)), [oR2] "i"(offsetof(TJuliaPairLanes, R2)),
                   [oColumnX] "i"(offsetof(TJuliaPairLanes, ColumnX)),
                   [oEscape] "i"(offsetof(TJuliaPairLanes, Escape)),
                   [oNext] "i"(offsetof(TJuliaPairLanes, Next)),
                   [oEnd] "i"(offsetof(TJuliaPairLanes, End)),
                   [oN] "i"(offsetof(TJuliaPairLanes, Iterations))
                 );
    asm volatile(JULIA_LANE_MACRO JULIA_STUBS_MACRO
                 "fldt JL_LANE+JL_ZI(%[L])\n\t"
                 "fldt JL_LANE+JL_ZR(%[L])\n\t"
                 "fldt JL_ZI(%[L])\n\t"
                 "fldt JL_ZR(%[L])\n\t" // zr0 zi0 zr1 zi1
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

#else

std::uint32_t JuliaPairStepsX87(TJuliaPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    return JuliaPairStepsPlain(Lanes, Count, Fired);
}

#endif
