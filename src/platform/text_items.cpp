/*
 * Hands out a text held in memory as whole lines or comma-separated items. lineInput() and input()
 * advance the same position, so calls can be mixed, and each also consumes the separator that
 * ended its text.
 */
#include "platform/text_items.h"

#include <utility>

#include "platform/fault.h"

namespace ohm {

namespace {
constexpr char END_OF_FILE_MARK = 26;  // Ctrl-Z
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

TextReader::TextReader(std::string content) : content_(std::move(content)) {
    end_ = content_.size();
    // The mark stays in content_, so reading must be bounded by end_, not by content_.size().
    if (end_ > 0 && content_[end_ - 1] == END_OF_FILE_MARK) --end_;
}

bool TextReader::atEnd() const { return at_ >= end_; }

bool TextReader::atLineEnd() const { return at_ >= end_ || content_[at_] == '\r' || content_[at_] == '\n'; }

// Takes at most one CR and then one LF, so CR LF is one line end but LF CR is two.
void TextReader::skipLineEnd() {
    if (at_ < end_ && content_[at_] == '\r') ++at_;
    if (at_ < end_ && content_[at_] == '\n') ++at_;
}

Text TextReader::lineInput() {
    if (atEnd()) throw Fault{ERR_INPUT_PAST_END};
    const std::size_t start = at_;
    while (!atLineEnd()) ++at_;
    Text line = content_.substr(start, at_ - start);
    skipLineEnd();
    return line;
}

Text TextReader::input() {
    if (atEnd()) throw Fault{ERR_INPUT_PAST_END};
    while (!atLineEnd() && isBlank(content_[at_])) ++at_;
    Text item;
    if (!atLineEnd() && content_[at_] == '"') {
        const std::size_t start = ++at_;
        while (!atLineEnd() && content_[at_] != '"') ++at_;
        item = content_.substr(start, at_ - start);
        while (!atLineEnd() && content_[at_] != ',') ++at_;
    } else {
        const std::size_t start = at_;
        while (!atLineEnd() && content_[at_] != ',') ++at_;
        std::size_t stop = at_;
        while (stop > start && isBlank(content_[stop - 1])) --stop;
        item = content_.substr(start, stop - start);
    }
    // Only the comma is consumed here: "a," before a line end gives "a" and then an empty item.
    if (at_ < end_ && content_[at_] == ',')
        ++at_;
    else
        skipLineEnd();
    return item;
}

}  // namespace ohm
