#include "engine/formulas/formulaCatalogue.h"

#include <cstddef>

constexpr std::array<TFormulaFunc, FormulaCount> Formulas = [] {
    std::array<TFormulaFunc, FormulaCount> Routines{};
    for (std::size_t f = 0; f < FormulaCount; ++f)
        Routines[f] = FormulaCatalogue[f].Routine;
    return Routines;
}();
