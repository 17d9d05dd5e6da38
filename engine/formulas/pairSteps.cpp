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
// The stubs at 5 and 6 first look whether the lane's pixel surely escapes and may take
// the next column (see TLaneColumns and SurelyEscapes); 25 and 28 then record its step
// and take the column in place: a and b become +0, p that of the start z, x that of the
// column, and the step goes on at 8 or 12 (with the cycle check started afresh there is
// nothing to compare, and FirstKeptStep > 1 keeps nothing yet). Otherwise 21 and 22
// recompute D exactly from a and b for the caller. A test that did not fire in the
// iteration of the lane's last test (LastLeft) ends a pixel that never escapes: 23 and 26
// take the next column the same way, or, with none left, note FiredNoColumn for the
// caller.
//
// The cycle check compares the whole of each D as stored (the bits of the double) with
// the kept one; only on a match (7 and 11 note it) are the new z and the kept one
// compared exactly, at 15, once both lanes have stepped. At the iteration that keeps a
// lane's z, 9 and 13 keep its D and note the keep, which 15 then makes. The notes are
// bits 16 to 19 of Fired, clear between iterations.
std::uint32_t PairStepsX87(TPairLanes& Lanes, std::uint32_t Count, unsigned& Fired) {
    std::uint32_t Left = Count, FiredBits = 0;
    // D as a double (its upper word at 4 + Probe).
    std::uint64_t Probe;
    std::uint64_t Scratch, Tmp;
    std::uint64_t KeepIn0 = Lanes.KeepIn[0], KeepIn1 = Lanes.KeepIn[1];
    asm volatile("fldt %c[oX]+16(%[L])\n\t"
                 "fldt %c[oZi]+16(%[L])\n\t"
                 "fldt %c[oZr]+16(%[L])\n\t"
                 "fldt %c[oX](%[L])\n\t"
                 "fldt %c[oZi](%[L])\n\t"
                 "fldt %c[oZr](%[L])\n\t" // zr0 zi0 X0 zr1 zi1 X1
                 "1:\n\t"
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
                 "jae 5f\n\t"
                 "cmp %c[oColumns]+60(%[L]), %[Left]\n\t"
                 "je 23f\n\t"
                 "2:\n\t"
                 "mov (%[P]), %[Scratch]\n\t"
                 "cmp %c[oKept]+32(%[L]), %[Scratch]\n\t"
                 "je 7f\n\t"
                 "8:\n\t"
                 "sub $1, %[KeepIn0]\n\t"
                 "jz 9f\n\t"
                 "10:\n\t"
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
                 "jae 6f\n\t"
                 "cmp %c[oColumns]+64(%[L]), %[Left]\n\t"
                 "je 26f\n\t"
                 "3:\n\t"
                 "mov (%[P]), %[Scratch]\n\t"
                 "cmp %c[oKept]+80(%[L]), %[Scratch]\n\t"
                 "je 11f\n\t"
                 "12:\n\t"
                 "sub $1, %[KeepIn1]\n\t"
                 "jz 13f\n\t"
                 "14:\n\t"
                 "fsub %%st(4), %%st\n\t" // a-b zr0' p0 X0 b p1 X1
                 "fadd %%st(6), %%st\n\t"
                 "fstp %%st(4)\n\t" // zr0' p0 X0 zr1' p1 X1
                 // Both: zi' = p + Y.
                 "fldt %c[oY](%[L])\n\t"
                 "fadd %%st, %%st(2)\n\t"
                 "fadd %%st, %%st(5)\n\t"
                 "fstp %%st(0)\n\t" // zr0' zi0' X0 zr1' zi1' X1
                 "test $0xF0000, %[Fired]\n\t"
                 "jnz 15f\n\t"
                 "16:\n\t"
                 "sub $1, %[Left]\n\t"
                 "jz 4f\n\t"
                 "test %[Fired], %[Fired]\n\t"
                 "jz 1b\n\t"
                 "jmp 4f\n\t"
                 "5:\n\t" // a b p X ...: lane 0's test fired
                 "cmpl $0x40310000, 4(%[P])\n\t"
                 "jbe 21f\n\t"
                 "cmpl $0x7FF00000, 4(%[P])\n\t"
                 "jae 21f\n\t"
                 "mov %c[oColumns]+32(%[L]), %k[Tmp]\n\t"
                 "cmp %c[oColumns]+36(%[L]), %k[Tmp]\n\t"
                 "jge 21f\n\t"
                 // It surely escapes, at step Base0 - Left (at least 1: see PairStepsPlain).
                 "mov %c[oColumns]+48(%[L]), %k[Tmp]\n\t"
                 "sub %[Left], %k[Tmp]\n\t"
                 "jmp 25f\n\t"
                 "21:\n\t" // D of lane 0 for the caller
                 "fld %%st(0)\n\t"
                 "fadd %%st(2), %%st\n\t"
                 "fstpt %c[oD](%[L])\n\t"
                 "or %[Escape0], %[Fired]\n\t"
                 "jmp 2b\n\t"
                 "23:\n\t" // lane 0 took its last test, which did not fire: it never escapes
                 "mov %c[oColumns]+32(%[L]), %k[Tmp]\n\t"
                 "cmp %c[oColumns]+36(%[L]), %k[Tmp]\n\t"
                 "jge 24f\n\t"
                 "xor %k[Tmp], %k[Tmp]\n\t"
                 "jmp 25f\n\t"
                 "24:\n\t" // no column to take: the caller finishes the lane
                 "or %[NoColumn], %[Fired]\n\t"
                 "jmp 2b\n\t"
                 "25:\n\t" // lane 0 records step Tmp (0: never escapes) and takes the next column
                 "movslq %c[oColumns]+40(%[L]), %[Scratch]\n\t"
                 "shl $2, %[Scratch]\n\t"
                 "add %c[oColumns]+24(%[L]), %[Scratch]\n\t"
                 "mov %k[Tmp], (%[Scratch])\n\t"
                 "movslq %c[oColumns]+32(%[L]), %[Scratch]\n\t"
                 "mov %k[Scratch], %c[oColumns]+40(%[L])\n\t"
                 "addl $1, %c[oColumns]+32(%[L])\n\t"
                 "mov %[Left], %c[oColumns]+48(%[L])\n\t"
                 "mov %[Nothing], %[Tmp]\n\t"
                 "mov %[Tmp], %c[oKept]+32(%[L])\n\t"
                 "movq %[First], %c[oKept]+40(%[L])\n\t"
                 "mov %[First], %[KeepIn0]\n\t"
                 "shl $4, %[Scratch]\n\t"
                 "add %c[oColumns]+16(%[L]), %[Scratch]\n\t"
                 "fldt (%[Scratch])\n\t"
                 "fstp %%st(4)\n\t" // a b p X': the column's x
                 // Its last test comes N iterations on (Left - N, none in this call: 0).
                 "mov %[Left], %k[Tmp]\n\t"
                 "xor %k[Scratch], %k[Scratch]\n\t"
                 "sub %c[oColumns]+56(%[L]), %k[Tmp]\n\t"
                 "cmovbe %k[Scratch], %k[Tmp]\n\t"
                 "mov %k[Tmp], %c[oColumns]+60(%[L])\n\t"
                 "fldz\n\t"
                 "fstp %%st(1)\n\t"
                 "fldz\n\t"
                 "fstp %%st(2)\n\t"
                 "fldt %c[oColumns](%[L])\n\t"
                 "fstp %%st(3)\n\t" // the start z's a b p, X'
                 "jmp 8b\n\t"
                 "6:\n\t" // a zr0' p0 X0 b p1 X1: lane 1's test fired
                 "cmpl $0x40310000, 4(%[P])\n\t"
                 "jbe 22f\n\t"
                 "cmpl $0x7FF00000, 4(%[P])\n\t"
                 "jae 22f\n\t"
                 "mov %c[oColumns]+32(%[L]), %k[Tmp]\n\t"
                 "cmp %c[oColumns]+36(%[L]), %k[Tmp]\n\t"
                 "jge 22f\n\t"
                 "mov %c[oColumns]+52(%[L]), %k[Tmp]\n\t"
                 "sub %[Left], %k[Tmp]\n\t"
                 "jmp 28f\n\t"
                 "22:\n\t" // D of lane 1 for the caller
                 "fld %%st(0)\n\t"
                 "fadd %%st(5), %%st\n\t"
                 "fstpt %c[oD]+16(%[L])\n\t"
                 "or %[Escape1], %[Fired]\n\t"
                 "jmp 3b\n\t"
                 "26:\n\t" // lane 1 took its last test, which did not fire
                 "mov %c[oColumns]+32(%[L]), %k[Tmp]\n\t"
                 "cmp %c[oColumns]+36(%[L]), %k[Tmp]\n\t"
                 "jge 27f\n\t"
                 "xor %k[Tmp], %k[Tmp]\n\t"
                 "jmp 28f\n\t"
                 "27:\n\t"
                 "or %[NoColumn], %[Fired]\n\t"
                 "jmp 3b\n\t"
                 "28:\n\t" // lane 1 records step Tmp and takes the next column
                 "movslq %c[oColumns]+44(%[L]), %[Scratch]\n\t"
                 "shl $2, %[Scratch]\n\t"
                 "add %c[oColumns]+24(%[L]), %[Scratch]\n\t"
                 "mov %k[Tmp], (%[Scratch])\n\t"
                 "movslq %c[oColumns]+32(%[L]), %[Scratch]\n\t"
                 "mov %k[Scratch], %c[oColumns]+44(%[L])\n\t"
                 "addl $1, %c[oColumns]+32(%[L])\n\t"
                 "mov %[Left], %c[oColumns]+52(%[L])\n\t"
                 "mov %[Nothing], %[Tmp]\n\t"
                 "mov %[Tmp], %c[oKept]+80(%[L])\n\t"
                 "movq %[First], %c[oKept]+88(%[L])\n\t"
                 "mov %[First], %[KeepIn1]\n\t"
                 "shl $4, %[Scratch]\n\t"
                 "add %c[oColumns]+16(%[L]), %[Scratch]\n\t"
                 "fldt (%[Scratch])\n\t"
                 "fstp %%st(7)\n\t" // a zr0' p0 X0 b p1 X'
                 "mov %[Left], %k[Tmp]\n\t"
                 "xor %k[Scratch], %k[Scratch]\n\t"
                 "sub %c[oColumns]+56(%[L]), %k[Tmp]\n\t"
                 "cmovbe %k[Scratch], %k[Tmp]\n\t"
                 "mov %k[Tmp], %c[oColumns]+64(%[L])\n\t"
                 "fldz\n\t"
                 "fstp %%st(1)\n\t"
                 "fldz\n\t"
                 "fstp %%st(5)\n\t"
                 "fldt %c[oColumns](%[L])\n\t"
                 "fstp %%st(6)\n\t" // the start z's a and b, zr0' p0 X0, its p, X'
                 "jmp 12b\n\t"
                 "7:\n\t" // lane 0's D equals the kept one
                 "or $0x10000, %[Fired]\n\t"
                 "jmp 8b\n\t"
                 "9:\n\t" // lane 0 keeps this D, and the z it steps to
                 "mov %[Scratch], %c[oKept]+32(%[L])\n\t"
                 "mov %c[oKept]+40(%[L]), %[KeepIn0]\n\t"
                 "shlq $1, %c[oKept]+40(%[L])\n\t"
                 "or $0x40000, %[Fired]\n\t"
                 "jmp 10b\n\t"
                 "11:\n\t" // lane 1's D equals the kept one
                 "or $0x20000, %[Fired]\n\t"
                 "jmp 12b\n\t"
                 "13:\n\t" // lane 1 keeps this D, and the z it steps to
                 "mov %[Scratch], %c[oKept]+80(%[L])\n\t"
                 "mov %c[oKept]+88(%[L]), %[KeepIn1]\n\t"
                 "shlq $1, %c[oKept]+88(%[L])\n\t"
                 "or $0x80000, %[Fired]\n\t"
                 "jmp 14b\n\t"
                 "15:\n\t" // zr0' zi0' X0 zr1' zi1' X1: the noted compares, then keeps
                 "test $0x10000, %[Fired]\n\t"
                 "jz 17f\n\t"
                 "fldt %c[oKept](%[L])\n\t"
                 "fucomip %%st(1), %%st\n\t"
                 "jp 17f\n\t"
                 "jne 17f\n\t"
                 "fldt %c[oKept]+16(%[L])\n\t"
                 "fucomip %%st(2), %%st\n\t"
                 "jp 17f\n\t"
                 "jne 17f\n\t"
                 "or %[Cycle0], %[Fired]\n\t"
                 "17:\n\t"
                 "test $0x20000, %[Fired]\n\t"
                 "jz 18f\n\t"
                 "fldt %c[oKept]+48(%[L])\n\t"
                 "fucomip %%st(4), %%st\n\t"
                 "jp 18f\n\t"
                 "jne 18f\n\t"
                 "fldt %c[oKept]+64(%[L])\n\t"
                 "fucomip %%st(5), %%st\n\t"
                 "jp 18f\n\t"
                 "jne 18f\n\t"
                 "or %[Cycle1], %[Fired]\n\t"
                 "18:\n\t"
                 "test $0x40000, %[Fired]\n\t"
                 "jz 19f\n\t"
                 "fld %%st(0)\n\t"
                 "fstpt %c[oKept](%[L])\n\t"
                 "fld %%st(1)\n\t"
                 "fstpt %c[oKept]+16(%[L])\n\t"
                 "19:\n\t"
                 "test $0x80000, %[Fired]\n\t"
                 "jz 20f\n\t"
                 "fld %%st(3)\n\t"
                 "fstpt %c[oKept]+48(%[L])\n\t"
                 "fld %%st(4)\n\t"
                 "fstpt %c[oKept]+64(%[L])\n\t"
                 "20:\n\t"
                 "and $0xFFFF, %[Fired]\n\t"
                 "jmp 16b\n\t"
                 "4:\n\t" // x too: a lane may have taken a column
                 "fstpt %c[oZr](%[L])\n\t"
                 "fstpt %c[oZi](%[L])\n\t"
                 "fstpt %c[oX](%[L])\n\t"
                 "fstpt %c[oZr]+16(%[L])\n\t"
                 "fstpt %c[oZi]+16(%[L])\n\t"
                 "fstpt %c[oX]+16(%[L])\n\t"
                 : [Left] "+r"(Left), [Fired] "+r"(FiredBits), [Scratch] "=&r"(Scratch),
                   [Tmp] "=&r"(Tmp), [KeepIn0] "+r"(KeepIn0), [KeepIn1] "+r"(KeepIn1)
                 : [L] "r"(&Lanes), [P] "r"(&Probe), [oZr] "i"(offsetof(TPairLanes, Zr)),
                   [oZi] "i"(offsetof(TPairLanes, Zi)), [oX] "i"(offsetof(TPairLanes, X)),
                   [oY] "i"(offsetof(TPairLanes, Y)), [oD] "i"(offsetof(TPairLanes, D)),
                   [oKept] "i"(offsetof(TPairLanes, Kept)),
                   [oColumns] "i"(offsetof(TPairLanes, Columns)), [Nothing] "i"(NothingKept),
                   [First] "i"(FirstKeptStep), [Escape0] "i"(FiredEscape(0)),
                   [Escape1] "i"(FiredEscape(1)), [Cycle0] "i"(FiredCycle(0)),
                   [Cycle1] "i"(FiredCycle(1)), [NoColumn] "i"(FiredNoColumn)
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
