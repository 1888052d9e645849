#include "tools/divider_chain.h"

#include "platform/checked_math.h"

namespace ohm {

std::vector<double> dividerChain(const std::vector<double>& taps, double total) {
    // The current through the chain for an input of 1, and each resistor as
    // the voltage at its top end over that current less the resistance below
    // it; the input is the top end of the top resistor.
    const double current = checkedDivide(1, total);
    std::vector<double> volts = taps;
    volts.push_back(1);
    std::vector<double> chain;
    chain.reserve(volts.size());
    double below = 0;
    for (double top : volts) {
        const double ohms = checkedAbs(checkedSubtract(checkedDivide(top, current), below));
        chain.push_back(ohms);
        below = checkedAdd(below, ohms);
    }
    return chain;
}

}  // namespace ohm
