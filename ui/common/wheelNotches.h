#pragma once

// Wheel rotation counted in whole notches. A wheel reports 120 to a notch; trackpads and
// high-resolution wheels report parts of one, which add up here until they make whole
// notches, the rest waiting for the next rotation.
class TWheelNotches {
  public:
    static constexpr int Notch = 120;

    // Adds Delta (positive away from the user) and returns the whole notches it
    // completes, with Delta's sign.
    int Add(int Delta) {
        FRest += Delta;
        const int Notches = FRest / Notch;
        FRest -= Notches * Notch;
        return Notches;
    }

  private:
    int FRest = 0;
};
