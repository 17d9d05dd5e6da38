#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

// The step whose state the routines' cycle check keeps first; it then keeps the states
// of the steps twice, four times, ... as far. Starting later spares the points that
// escape early the cost of keeping states.
constexpr std::uint64_t FirstKeptStep = 64;

// Brent's cycle check. An orbit is a fixed function of its state, so once a state
// equals one that the orbit had at an earlier step, every later step repeats the values
// of the steps since then: the point never escapes. Nor can a later step raise a fault
// flag that the repeated steps did not: the flags an operation raises depend only on its
// operands' values (the sign of a zero, which == ignores, changes no flag and no value but
// a zero's sign), so either a flag was raised already, and the pixel faults whatever the
// routine returns, or none ever is. The routine may then return 1.0 at once, as it would
// after all N steps. Only exact equality counts. The states of steps S, 2S, 4S, ... are
// kept (S = FirstKeptStep), each compared with every state after it until the next is
// kept; a cycle of length L entered by step M is thus found before step
// 4 * max(M, L, S).
template <std::size_t Size> class TOrbitCheck {
  public:
    // Whether the state (State...), reached at step K, equals a state of an earlier
    // step; keeps it when K is FirstKeptStep times a power of two.
    template <class... T> bool Returns(std::uint64_t K, T... State) {
        static_assert(sizeof...(State) == Size);
        std::size_t i = 0;
        const bool Same = ((State == FKept[i++]) && ...);
        if (K == FKeepAt) {
            i = 0;
            ((FKept[i++] = State), ...);
            FKeepAt *= 2;
        }
        return Same;
    }

  private:
    // Nothing kept yet: a quiet NaN equals no state and raises no flag when compared.
    long double FKept[Size] = {std::numeric_limits<long double>::quiet_NaN()};
    std::uint64_t FKeepAt = FirstKeptStep;
};
