#pragma once
// Reading a text file line by line or item by item, the way the program reads
// its formula files: lines end in CR LF (or LF, or a lone CR), and a Ctrl-Z
// byte as the very last byte is the end mark of a file written by a DOS
// program (anywhere else it is a character like any other).
#include <cstddef>
#include <string>

#include "platform/text.h"

namespace ohm {

class TextReader {
public:
    explicit TextReader(std::string content);

    // True when nothing is left to read.
    bool atEnd() const;
    // The rest of the current line, without its line end. Error 62 at the end.
    Text lineInput();
    // The next item of a comma-separated list: leading blanks are skipped, the
    // item ends at a comma or at the end of the line and loses its trailing
    // blanks. An item that starts with a double quote runs to the next double
    // quote (or the end of the line) and keeps commas and blanks; what follows
    // it up to the comma or line end is dropped. An empty line is one empty
    // item. Error 62 at the end.
    Text input();

private:
    bool atLineEnd() const;
    void skipLineEnd();

    std::string content_;
    std::size_t end_;
    std::size_t at_ = 0;
};

}  // namespace ohm
