#pragma once
// A display that shows the text screen only: every graphics mode is refused.
#include "platform/devices.h"

namespace ohm {

class TextOnlyDisplay : public Display {
public:
    bool canShow(int) override { return false; }
};

}  // namespace ohm
