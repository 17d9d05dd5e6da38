#pragma once

#include <cfenv>
#include <stdexcept>

// Floating-point faults that end a computation: division by zero, overflow and
// invalid operation. Underflow, denormals and inexact results stay quiet.
constexpr int FpuFaultFlags = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;

// The arithmetic error of the user-interface thread's computations.
class EMathError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Gives the calling thread the system's default floating-point environment, with every
// flag clear: a new thread otherwise starts with its creator's flags and modes.
void ResetFpuState();

// Puts the calling thread's floating-point unit into the mode the renderer assumes:
// x87 with a 64-bit significand and round to nearest, faults masked, flags cleared.
void SetRenderFpuMode();

// Throws EMathError when Flags hold a fault, with the message the program shows for
// it: "Invalid floating point operation", "Floating point division by zero" or
// "Floating point overflow", the first that applies in that order.
void ThrowOnFpuFault(int Flags);

// Runs Compute (which returns the values to write) with cleared fault flags and throws
// EMathError if it raised a fault. The caller writes nothing before this returns, so a
// fault leaves every target as it was.

template <class F> auto FpuChecked(F&& Compute) {
    std::feclearexcept(FE_ALL_EXCEPT);
    auto Result = Compute();
    ThrowOnFpuFault(std::fetestexcept(FpuFaultFlags));
    return Result;
}

// Tests the fault flags right after the one operation that gave Value. A computation
// that checks each operation in the order it evaluates them, with the flags cleared at
// its start, reports its first fault rather than a later one that the first caused
// (0 * inf after a division by zero).
inline long double FaultChecked(long double Value) {
    // Through memory, so that the test cannot move ahead of the operation.
    asm volatile("" : "+m"(Value));
    ThrowOnFpuFault(std::fetestexcept(FpuFaultFlags));
    return Value;
}
