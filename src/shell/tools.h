#pragma once
// The tools the main menu opens.

namespace ohm {

struct App;

void runScientificCalculator(App& app);
void runFormulaSolver(App& app);
void runComplexCalculator(App& app);
void convertBases(App& app);
void findResistorPairs(App& app);
void designVoltageDivider(App& app);

}  // namespace ohm
