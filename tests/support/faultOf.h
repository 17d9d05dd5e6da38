#pragma once

#include <functional>
#include <string>

#include "platform/fpu.h"

// The message of the arithmetic error that Step throws, or "no fault".
inline std::string FaultOf(const std::function<void()>& Step) {
    try {
        Step();
    } catch (const EMathError& Error) {
        return Error.what();
    }
    return "no fault";
}
