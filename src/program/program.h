#pragma once
// The program's record: the application object and every tool's own records,
// held for the whole run and passed to each tool by reference.
#include "calculator/calculator.h"
#include "complex/complex_calculator.h"
#include "shell/app.h"
#include "solver/solver.h"

namespace ohm {

struct Program {
    explicit Program(Platform& platform) : app(platform) {}
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    App app;
    CalculatorRecords calculator;
    SolverRecords solver;
    ComplexRecords complex;
};

}  // namespace ohm
