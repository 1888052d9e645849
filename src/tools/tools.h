#pragma once
// The three electronics tools of the main menu (F4, F5, F6). They keep nothing between visits.

namespace ohm {

struct App;

void convertBases(App& app);
void findResistorPairs(App& app);
void designVoltageDivider(App& app);

}  // namespace ohm
