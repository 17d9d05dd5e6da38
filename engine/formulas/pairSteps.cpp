#include "engine/formulas/pairSteps.h"

#include <cstring>

#include "engine/formulas/formulas.h"

namespace {
// The bits of a D rounded to a double that surely escapes: above those of 17 (the root of
// any D above 17 exceeds 4) and below those of infinity (a D that is not a number never
// escapes). The x87 loop compares the upper words with the same bounds.
bool SurelyEscapes(std::uint64_t Probe) {
    const auto High = static_cast<std::uint32_t>(Probe >> 32);
    return High > 0x40310000u && High < 0x7FF00000u;
}
} // namespace

void RestartCycleCheck(TPairLanes& Lanes, unsigned p) {
    Lanes.Kept[p].Probe = NothingKept;
    Lanes.Kept[p].Every = FirstKeptStep;
    Lanes.KeepIn[p] = FirstKeptStep;
}

std::uint32_t PairStepsPlain(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    static_assert(FirstKeptStep > 1, "a lane that takes a column keeps no z at once");
    Fired = 0;
    std::uint32_t Done = 0;
    TLaneColumns& Columns = Lanes.Columns;
    while (Done < Count) {
        const std::uint32_t Left = Count - Done;
        ++Done;
        for (unsigned p = 0; p < 2; ++p) {
            long double a = Lanes.Zr[p] * Lanes.Zr[p];
            long double b = Lanes.Zi[p] * Lanes.Zi[p];
            const long double D = a + b;
            // The cycle check, as the x87 loop makes it.
            const double Rounded = static_cast<double>(D);
            std::uint64_t Probe;
            std::memcpy(&Probe, &Rounded, sizeof Probe);
            TKeptZ& Kept = Lanes.Kept[p];
            const long double t = Lanes.Zr[p];
            long double Product = t * 2 * Lanes.Zi[p];
            // What the x87 loop tests: D as a double at least 16.
            const bool Fires = Probe >> 32 >= 0x40300000u;
            const bool ColumnLeft = Columns.Next < Columns.End;
            bool Take = false, Candidate = false;
            std::uint32_t Record = 0;
            // The start z (0 or -0 where columns are taken) never fires, so the step
            // recorded is at least 1.
            if (Fires && SurelyEscapes(Probe) && ColumnLeft) {
                Take = true;
                Record = Columns.Base[p] - Left;
            } else if (Fires) {
                Fired |= FiredEscape(p);
                Lanes.D[p] = D;
            } else if (Left == Columns.LastLeft[p]) {
                Take = ColumnLeft; // records 0: the pixel never escapes
                if (!ColumnLeft) Fired |= FiredNoColumn;
            }
            if (Take) {
                Columns.Escape[Columns.Column[p]] = Record;
                Columns.Column[p] = Columns.Next++;
                Columns.SetBase(p, Left);
                Lanes.X[p] = Columns.ColumnX[Columns.Column[p]];
                RestartCycleCheck(Lanes, p);
                a = b = 0;
                Product = Columns.StartP;
            } else {
                Candidate = Probe == Kept.Probe;
            }
            const bool Keep = --Lanes.KeepIn[p] == 0;
            if (Keep) {
                Kept.Probe = Probe;
                Lanes.KeepIn[p] = Kept.Every;
                Kept.Every *= 2;
            }
            Lanes.Zr[p] = a - b + Lanes.X[p];
            Lanes.Zi[p] = Product + Lanes.Y;
            if (Candidate && Lanes.Zr[p] == Kept.Zr && Lanes.Zi[p] == Kept.Zi)
                Fired |= FiredCycle(p);
            if (Keep) {
                Kept.Zr = Lanes.Zr[p];
                Kept.Zi = Lanes.Zi[p];
            }
        }
        if (Fired != 0) break;
    }
    return Done;
}

#if defined(__x86_64__)

// The compiler spills 80-bit values to memory when two lanes are live (six values plus
// the temporaries of a step), and an 80-bit store costs more than the step. Here both
// lanes stay on the eight registers for the whole loop, and everything else is reached
// through the lanes' address:
//   at the top of an iteration   st0..st5 = zr0 zi0 X0 zr1 zi1 X1
//   during a lane's step         two more: a = zr * zr and b = zi * zi
// Y is shared by the lanes and added to both from memory once per iteration.
//
// The candidate test stores D as a double and compares its upper word with that of
// 16.0: rounding is monotone, so D > 16 gives a stored value of at least 16 (the test
// may fire a little early, never late). A D beyond the double range raises the overflow
// flag on that store; the caller then recomputes the pixels the plain way, where the
// flag does not arise, so only speed is lost (such a D needs a point beyond 1e154).
// The stub .LMfired first looks whether the lane's pixel surely escapes and may take
// the next column (see TLaneColumns and SurelyEscapes); .LMtake then records its step
// and takes the column in place: a and b become +0, p that of the start z, x that of the
// column, and the step goes on at .LMcount (with the cycle check started afresh there is
// nothing to compare, and FirstKeptStep > 1 keeps nothing yet). Otherwise .LMexact
// recomputes D exactly from a and b for the caller. A test that did not fire in the
// iteration of the lane's last test (LastLeft) ends a pixel that never escapes: .LMlast
// takes the next column the same way, or, with none left, .LMnone notes FiredNoColumn
// for the caller.
//
// The cycle check compares the whole of each D as stored (the bits of the double) with
// the kept one; only on a match (.LMsame notes it) are the new z and the kept one
// compared exactly, at .LMcompare, once both lanes have stepped. At the iteration that
// keeps a lane's z, .LMkeeps keeps its D and notes the keep, which .LMcompare then makes.
// The notes are bits 16 to 19 of Fired, clear between iterations.
//
// The fields are reached by names set from offsetof (ML_...; a lane's field of an array
// lies \lane * its size further), and each lane's stubs are one macro, MANDEL_STUBS,
// expanded with the lane's number, its KeepIn register and the positions of its b, p and
// x with one value pushed (lane 0: st(2), st(3), st(4); lane 1: st(5), st(6), st(7)).
// Labels, each with the lane's number and the asm's own number (%=):
//   .LMtop        the top of an iteration
//   .LMcheck      the lane's cycle check on the bits of D (back from a stub)
//   .LMcount      the count to the lane's next keep
//   .LMstep       the lane's step
//   .LMnext       the end of an iteration (back from .LMcompare)
//   .LMcompare    the noted compares with the kept z, then the noted keeps
//   .LMout        leave the loop
//   stubs of MANDEL_STUBS:
//   .LMfired      the test fired: the pixel surely escapes (.LMtake) or .LMexact
//   .LMexact      D of the lane for the caller, FiredEscape
//   .LMlast       the lane's last test did not fire: the pixel never escapes (.LMtake)
//   .LMnone       no column left: FiredNoColumn for the caller
//   .LMtake       records step Tmp (0: never escapes) and takes the next column
//   .LMsame       the lane's D equals the kept one: noted for .LMcompare
//   .LMkeeps      the lane keeps this D, and notes the z it steps to
// Lane \lane's stubs (see the labels above); keepin is its KeepIn register, b, p and x the
// positions of its b, p and x with one value pushed.
#define MANDEL_STUBS_MACRO                                                                       \
    ".macro MANDEL_STUBS lane, keepin, b, p, x\n\t"                                              \
    ".LMfired\\lane\\()_%=:\n\t" /* the lane's test fired */                                     \
    "cmpl $0x40310000, 4(%[P])\n\t"                                                              \
    "jbe .LMexact\\lane\\()_%=\n\t"                                                              \
    "cmpl $0x7FF00000, 4(%[P])\n\t"                                                              \
    "jae .LMexact\\lane\\()_%=\n\t"                                                              \
    "mov ML_NEXT(%[L]), %k[Tmp]\n\t"                                                             \
    "cmp ML_END(%[L]), %k[Tmp]\n\t"                                                              \
    "jge .LMexact\\lane\\()_%=\n\t"                                                              \
    /* it surely escapes, at step Base - Left (at least 1: see PairStepsPlain) */                \
    "mov ML_BASE+\\lane*ML_U32(%[L]), %k[Tmp]\n\t"                                               \
    "sub %[Left], %k[Tmp]\n\t"                                                                   \
    "jmp .LMtake\\lane\\()_%=\n\t"                                                               \
    ".LMexact\\lane\\()_%=:\n\t" /* D of the lane for the caller */                              \
    "fld %%st(0)\n\t"                                                                            \
    "fadd %%st(\\b), %%st\n\t"                                                                   \
    "fstpt ML_D+\\lane*ML_LD(%[L])\n\t"                                                          \
    "or $(1 << \\lane), %[Fired]\n\t" /* FiredEscape */                                          \
    "jmp .LMcheck\\lane\\()_%=\n\t"                                                              \
    ".LMlast\\lane\\()_%=:\n\t" /* the last test did not fire: it never escapes */               \
    "mov ML_NEXT(%[L]), %k[Tmp]\n\t"                                                             \
    "cmp ML_END(%[L]), %k[Tmp]\n\t"                                                              \
    "jge .LMnone\\lane\\()_%=\n\t"                                                               \
    "xor %k[Tmp], %k[Tmp]\n\t"                                                                   \
    "jmp .LMtake\\lane\\()_%=\n\t"                                                               \
    ".LMnone\\lane\\()_%=:\n\t" /* no column to take: the caller finishes the lane */            \
    "or %[NoColumn], %[Fired]\n\t"                                                               \
    "jmp .LMcheck\\lane\\()_%=\n\t"                                                              \
    ".LMtake\\lane\\()_%=:\n\t" /* records step Tmp (0: never escapes), takes the next column */ \
    "movslq ML_COLUMN+\\lane*ML_U32(%[L]), %[Scratch]\n\t"                                       \
    "shl $2, %[Scratch]\n\t"                                                                     \
    "add ML_ESCAPE(%[L]), %[Scratch]\n\t"                                                        \
    "mov %k[Tmp], (%[Scratch])\n\t"                                                              \
    "movslq ML_NEXT(%[L]), %[Scratch]\n\t"                                                       \
    "mov %k[Scratch], ML_COLUMN+\\lane*ML_U32(%[L])\n\t"                                         \
    "addl $1, ML_NEXT(%[L])\n\t"                                                                 \
    "mov %[Left], ML_BASE+\\lane*ML_U32(%[L])\n\t"                                               \
    "mov %[Nothing], %[Tmp]\n\t"                                                                 \
    "mov %[Tmp], ML_KEPT+\\lane*ML_KEPTSIZE+ML_KPROBE(%[L])\n\t"                                 \
    "movq %[First], ML_KEPT+\\lane*ML_KEPTSIZE+ML_KEVERY(%[L])\n\t"                              \
    "mov %[First], \\keepin\n\t"                                                                 \
    "shl $4, %[Scratch]\n\t"                                                                     \
    "add ML_COLUMNX(%[L]), %[Scratch]\n\t"                                                       \
    "fldt (%[Scratch])\n\t"                                                                      \
    "fstp %%st(\\x)\n\t" /* the column's x */                                                    \
    /* its last test comes N iterations on (Left - N, none in this call: 0) */                  \
    "mov %[Left], %k[Tmp]\n\t"                                                                   \
    "xor %k[Scratch], %k[Scratch]\n\t"                                                           \
    "sub ML_N(%[L]), %k[Tmp]\n\t"                                                                \
    "cmovbe %k[Scratch], %k[Tmp]\n\t"                                                            \
    "mov %k[Tmp], ML_LASTLEFT+\\lane*ML_U32(%[L])\n\t"                                           \
    "fldz\n\t"                                                                                   \
    "fstp %%st(1)\n\t"                                                                           \
    "fldz\n\t"                                                                                   \
    "fstp %%st(\\b)\n\t"                                                                         \
    "fldt ML_STARTP(%[L])\n\t"                                                                   \
    "fstp %%st(\\p)\n\t" /* the start z's a, b and p */                                          \
    "jmp .LMcount\\lane\\()_%=\n\t"                                                              \
    ".LMsame\\lane\\()_%=:\n\t" /* the lane's D equals the kept one */                           \
    "or $(0x10000 << \\lane), %[Fired]\n\t"                                                      \
    "jmp .LMcount\\lane\\()_%=\n\t"                                                              \
    ".LMkeeps\\lane\\()_%=:\n\t" /* the lane keeps this D, and the z it steps to */              \
    "mov %[Scratch], ML_KEPT+\\lane*ML_KEPTSIZE+ML_KPROBE(%[L])\n\t"                             \
    "mov ML_KEPT+\\lane*ML_KEPTSIZE+ML_KEVERY(%[L]), \\keepin\n\t"                               \
    "shlq $1, ML_KEPT+\\lane*ML_KEPTSIZE+ML_KEVERY(%[L])\n\t"                                    \
    "or $(0x40000 << \\lane), %[Fired]\n\t"                                                      \
    "jmp .LMstep\\lane\\()_%=\n\t"                                                               \
    ".endm\n\t"

std::uint32_t PairStepsX87(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    static_assert(FiredEscape(1) == (1u << 1), "the stubs set these bits");
    std::uint32_t Left = Count, FiredBits = 0;
    // D as a double (its upper word at 4 + Probe).
    std::uint64_t Probe;
    std::uint64_t Scratch, Tmp;
    std::uint64_t KeepIn0 = Lanes.KeepIn[0], KeepIn1 = Lanes.KeepIn[1];
    // The offsets first, in an asm of their own: an asm takes at most 30 operands, and
    // the assembler keeps the names for the rest of the file.
    asm volatile(".set ML_ZR, %c[oZr]\n\t"
                 ".set ML_ZI, %c[oZi]\n\t"
                 ".set ML_X, %c[oX]\n\t"
                 ".set ML_Y, %c[oY]\n\t"
                 ".set ML_D, %c[oD]\n\t"
                 ".set ML_LD, %c[oLd]\n\t"
                 ".set ML_KEPT, %c[oKept]\n\t"
                 ".set ML_KEPTSIZE, %c[oKeptSize]\n\t"
                 ".set ML_KZR, %c[oKZr]\n\t"
                 ".set ML_KZI, %c[oKZi]\n\t"
                 ".set ML_KPROBE, %c[oKProbe]\n\t"
                 ".set ML_KEVERY, %c[oKEvery]\n\t"
                 ".set ML_STARTP, %c[oStartP]\n\t"
                 ".set ML_COLUMNX, %c[oColumnX]\n\t"
                 ".set ML_ESCAPE, %c[oEscape]\n\t"
                 ".set ML_NEXT, %c[oNext]\n\t"
                 ".set ML_END, %c[oEnd]\n\t"
                 ".set ML_COLUMN, %c[oColumn]\n\t"
                 ".set ML_BASE, %c[oBase]\n\t"
                 ".set ML_N, %c[oN]\n\t"
                 ".set ML_LASTLEFT, %c[oLastLeft]\n\t"
                 ".set ML_U32, %c[oU32]\n\t"
                 :
                 : [oZr] "i"(offsetof(TPairLanes, Zr)), [oZi] "i"(offsetof(TPairLanes, Zi)),
                   [oX] "i"(offsetof(TPairLanes, X)), [oY] "i"(offsetof(TPairLanes, Y)),
                   [oD] "i"(offsetof(TPairLanes, D)), [oLd] "i"(sizeof(long double)),
                   [oKept] "i"(offsetof(TPairLanes, Kept)), [oKeptSize] "i"(sizeof(TKeptZ)),
                   [oKZr] "i"(offsetof(TKeptZ, Zr)), [oKZi] "i"(offsetof(TKeptZ, Zi)),
                   [oKProbe] "i"(offsetof(TKeptZ, Probe)), [oKEvery] "i"(offsetof(TKeptZ, Every)),
                   [oStartP] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, StartP)),
                   [oColumnX] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, ColumnX)),
                   [oEscape] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, Escape)),
                   [oNext] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, Next)),
                   [oEnd] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, End)),
                   [oColumn] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, Column)),
                   [oBase] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, Base)),
                   [oN] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, Iterations)),
                   [oLastLeft] "i"(offsetof(TPairLanes, Columns) + offsetof(TLaneColumns, LastLeft)),
                   [oU32] "i"(sizeof(std::uint32_t)));
    asm volatile(MANDEL_STUBS_MACRO
                 "fldt ML_X+ML_LD(%[L])\n\t"
                 "fldt ML_ZI+ML_LD(%[L])\n\t"
                 "fldt ML_ZR+ML_LD(%[L])\n\t"
                 "fldt ML_X(%[L])\n\t"
                 "fldt ML_ZI(%[L])\n\t"
                 "fldt ML_ZR(%[L])\n\t" // zr0 zi0 X0 zr1 zi1 X1
                 ".LMtop_%=:\n\t"
                 // Lane 0.
                 "fld %%st(0)\n\t"
                 "fmul %%st(0), %%st\n\t" // a zr zi X ...
                 "fld %%st(2)\n\t"
                 "fmul %%st(0), %%st\n\t" // b a zr zi X
                 "fxch %%st(2)\n\t"
                 "fadd %%st(0), %%st\n\t" // 2zr a b zi X
                 "fmul %%st, %%st(3)\n\t" // 2zr a b p X        p = zi * 2zr
                 "fxch %%st(1)\n\t"
                 "fst %%st(1)\n\t"
                 "fadd %%st(2), %%st\n\t" // D a b p X
                 "fstpl (%[P])\n\t"
                 "cmpl $0x40300000, 4(%[P])\n\t"
                 "jae .LMfired0_%=\n\t"
                 "cmp ML_LASTLEFT(%[L]), %[Left]\n\t"
                 "je .LMlast0_%=\n\t"
                 ".LMcheck0_%=:\n\t"
                 "mov (%[P]), %[Scratch]\n\t"
                 "cmp ML_KEPT+ML_KPROBE(%[L]), %[Scratch]\n\t"
                 "je .LMsame0_%=\n\t"
                 ".LMcount0_%=:\n\t"
                 "sub $1, %[KeepIn0]\n\t"
                 "jz .LMkeeps0_%=\n\t"
                 ".LMstep0_%=:\n\t"
                 "fsubp\n\t"              // a-b p X            (st1 := st0 - st1, pop)
                 "fadd %%st(2), %%st\n\t" // zr0' p0 X0 zr1 zi1 X1
                 // Lane 1.
                 "fld %%st(3)\n\t"
                 "fmul %%st(0), %%st\n\t" // a zr0' p0 X0 zr1 zi1 X1
                 "fld %%st(5)\n\t"
                 "fmul %%st(0), %%st\n\t" // b a zr0' p0 X0 zr1 zi1 X1
                 "fxch %%st(5)\n\t"
                 "fadd %%st(0), %%st\n\t" // 2zr a zr0' p0 X0 b zi1 X1
                 "fmul %%st, %%st(6)\n\t" // 2zr a zr0' p0 X0 b p1 X1
                 "fxch %%st(1)\n\t"
                 "fst %%st(1)\n\t"
                 "fadd %%st(5), %%st\n\t" // D a zr0' p0 X0 b p1 X1
                 "fstpl (%[P])\n\t"
                 "cmpl $0x40300000, 4(%[P])\n\t"
                 "jae .LMfired1_%=\n\t"
                 "cmp ML_LASTLEFT+ML_U32(%[L]), %[Left]\n\t"
                 "je .LMlast1_%=\n\t"
                 ".LMcheck1_%=:\n\t"
                 "mov (%[P]), %[Scratch]\n\t"
                 "cmp ML_KEPT+ML_KEPTSIZE+ML_KPROBE(%[L]), %[Scratch]\n\t"
                 "je .LMsame1_%=\n\t"
                 ".LMcount1_%=:\n\t"
                 "sub $1, %[KeepIn1]\n\t"
                 "jz .LMkeeps1_%=\n\t"
                 ".LMstep1_%=:\n\t"
                 "fsub %%st(4), %%st\n\t" // a-b zr0' p0 X0 b p1 X1
                 "fadd %%st(6), %%st\n\t"
                 "fstp %%st(4)\n\t" // zr0' p0 X0 zr1' p1 X1
                 // Both: zi' = p + Y.
                 "fldt ML_Y(%[L])\n\t"
                 "fadd %%st, %%st(2)\n\t"
                 "fadd %%st, %%st(5)\n\t"
                 "fstp %%st(0)\n\t" // zr0' zi0' X0 zr1' zi1' X1
                 "test $0xF0000, %[Fired]\n\t"
                 "jnz .LMcompare_%=\n\t"
                 ".LMnext_%=:\n\t"
                 "sub $1, %[Left]\n\t"
                 "jz .LMout_%=\n\t"
                 "test %[Fired], %[Fired]\n\t"
                 "jz .LMtop_%=\n\t"
                 "jmp .LMout_%=\n\t"
                 // Lane 0's stack: a b p X ...; lane 1's: a zr0' p0 X0 b p1 X1.
                 "MANDEL_STUBS 0, %[KeepIn0], 2, 3, 4\n\t"
                 "MANDEL_STUBS 1, %[KeepIn1], 5, 6, 7\n\t"
                 ".LMcompare_%=:\n\t" // zr0' zi0' X0 zr1' zi1' X1: the noted compares, then keeps
                 "test $0x10000, %[Fired]\n\t"
                 "jz 17f\n\t"
                 "fldt ML_KEPT+ML_KZR(%[L])\n\t"
                 "fucomip %%st(1), %%st\n\t"
                 "jp 17f\n\t"
                 "jne 17f\n\t"
                 "fldt ML_KEPT+ML_KZI(%[L])\n\t"
                 "fucomip %%st(2), %%st\n\t"
                 "jp 17f\n\t"
                 "jne 17f\n\t"
                 "or %[Cycle0], %[Fired]\n\t"
                 "17:\n\t"
                 "test $0x20000, %[Fired]\n\t"
                 "jz 18f\n\t"
                 "fldt ML_KEPT+ML_KEPTSIZE+ML_KZR(%[L])\n\t"
                 "fucomip %%st(4), %%st\n\t"
                 "jp 18f\n\t"
                 "jne 18f\n\t"
                 "fldt ML_KEPT+ML_KEPTSIZE+ML_KZI(%[L])\n\t"
                 "fucomip %%st(5), %%st\n\t"
                 "jp 18f\n\t"
                 "jne 18f\n\t"
                 "or %[Cycle1], %[Fired]\n\t"
                 "18:\n\t"
                 "test $0x40000, %[Fired]\n\t"
                 "jz 19f\n\t"
                 "fld %%st(0)\n\t"
                 "fstpt ML_KEPT+ML_KZR(%[L])\n\t"
                 "fld %%st(1)\n\t"
                 "fstpt ML_KEPT+ML_KZI(%[L])\n\t"
                 "19:\n\t"
                 "test $0x80000, %[Fired]\n\t"
                 "jz 20f\n\t"
                 "fld %%st(3)\n\t"
                 "fstpt ML_KEPT+ML_KEPTSIZE+ML_KZR(%[L])\n\t"
                 "fld %%st(4)\n\t"
                 "fstpt ML_KEPT+ML_KEPTSIZE+ML_KZI(%[L])\n\t"
                 "20:\n\t"
                 "and $0xFFFF, %[Fired]\n\t"
                 "jmp .LMnext_%=\n\t"
                 ".LMout_%=:\n\t" // x too: a lane may have taken a column
                 "fstpt ML_ZR(%[L])\n\t"
                 "fstpt ML_ZI(%[L])\n\t"
                 "fstpt ML_X(%[L])\n\t"
                 "fstpt ML_ZR+ML_LD(%[L])\n\t"
                 "fstpt ML_ZI+ML_LD(%[L])\n\t"
                 "fstpt ML_X+ML_LD(%[L])\n\t"
                 ".purgem MANDEL_STUBS\n\t"
                 : [Left] "+r"(Left), [Fired] "+r"(FiredBits), [Scratch] "=&r"(Scratch),
                   [Tmp] "=&r"(Tmp), [KeepIn0] "+r"(KeepIn0), [KeepIn1] "+r"(KeepIn1)
                 : [L] "r"(&Lanes), [P] "r"(&Probe), [Nothing] "i"(NothingKept),
                   [First] "i"(FirstKeptStep), [NoColumn] "i"(FiredNoColumn),
                   [Cycle0] "i"(FiredCycle(0)), [Cycle1] "i"(FiredCycle(1))
                 // The lanes, the probe and the escape steps are reached through pointers.
                 : "cc", "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",
                   "st(7)");
    Lanes.KeepIn[0] = KeepIn0;
    Lanes.KeepIn[1] = KeepIn1;
    Fired = FiredBits;
    return Count - Left;
}

#else

std::uint32_t PairStepsX87(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    return PairStepsPlain(Lanes, Count, Fired);
}

#endif
