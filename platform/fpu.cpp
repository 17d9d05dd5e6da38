#include "platform/fpu.h"

#include <cstdint>

void ResetFpuState() {
    std::fesetenv(FE_DFL_ENV);
}

void SetRenderFpuMode() {
#if defined(__x86_64__) || defined(__i386__)
    // 0x037F: all exceptions masked, 64-bit significand, round to nearest.
    std::uint16_t ControlWord = 0x037F;
    asm volatile("fldcw %0" : : "m"(ControlWord));
#endif
    std::fesetround(FE_TONEAREST);
    std::feclearexcept(FE_ALL_EXCEPT);
}

void ThrowOnFpuFault(int Flags) {
    // An invalid operation (0/0, inf - inf) is reported as such even when the same
    // computation also raised another flag.
    if (Flags & FE_INVALID) throw EMathError("Invalid floating point operation");
    if (Flags & FE_DIVBYZERO) throw EMathError("Floating point division by zero");
    if (Flags & FE_OVERFLOW) throw EMathError("Floating point overflow");
}
