#pragma once
// Reading the output panel back: panel line n is row n + 4, columns 24-79.
#include <string>

#include "shell/screen.h"
#include "support/harness.h"

namespace ohm::test {

// Panel line `n` as it reads, trailing blanks removed.
inline std::string panelLine(const Harness& h, int n) {
    std::string line = h.text(n + 4, 24, 79);
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// True when all ten panel lines are blank.
inline bool panelIsEmpty(const Harness& h) {
    for (int n = 1; n <= 10; ++n)
        if (!panelLine(h, n).empty()) return false;
    return true;
}

}  // namespace ohm::test
