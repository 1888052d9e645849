#pragma once
// A terminal emulator (libvterm) that shows what the front end wrote, as a
// terminal of that size would show it.
#include <vterm.h>

#include <memory>
#include <string>

#include "platform/text.h"

namespace ohm::test {

class Emulator {
public:
    Emulator(int rows, int columns) : rows_(rows), columns_(columns), vt_(vterm_new(rows, columns), vterm_free) {
        vterm_set_utf8(vt_.get(), 1);
        screen_ = vterm_obtain_screen(vt_.get());
        vterm_screen_reset(screen_, 1);
    }
    void resize(int rows, int columns) {
        rows_ = rows;
        columns_ = columns;
        vterm_set_size(vt_.get(), rows, columns);
    }
    void write(const std::string& bytes) { vterm_input_write(vt_.get(), bytes.data(), bytes.size()); }

    VTermScreenCell cell(int row, int column) const {  // from 1
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    char32_t ch(int row, int column) const { return cell(row, column).chars[0]; }
    // The palette index of a colour, -1 for the default colour, -2 for RGB.
    static int index(const VTermColor& c) {
        if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
        return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
    }
    // Columns `first`..`last` of `row`, an empty cell as a blank.
    std::string text(int row, int first, int last) const {
        std::string s;
        for (int c = first; c <= last; ++c) appendUtf8(s, ch(row, c) == 0 ? U' ' : ch(row, c));
        return s;
    }
    // The whole row, trailing blanks removed.
    std::string rowText(int row) const {
        std::string s = text(row, 1, columns_);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

private:
    int rows_, columns_;
    std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
    VTermScreen* screen_;
};

}  // namespace ohm::test
