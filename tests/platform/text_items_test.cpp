/*
 * Pins down how TextReader cuts text into items and lines. input takes one item, up to a comma or
 * a line end, while lineInput takes the rest of the line as it stands; both move the same
 * position, so calls can be mixed. Callers ask atEnd before reading, since a read past the end
 * throws a Fault.
 */
#include "platform/text_items.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace ohm {
namespace {

// Starts wherever the reader stands, so a line already taken with lineInput is not among the
// items.
std::vector<Text> allItems(TextReader& reader) {
    std::vector<Text> items;
    while (!reader.atEnd()) items.push_back(reader.input());
    return items;
}

TEST(TextReader, FormulaFileReadsBackAsDescriptionAndTokens) {
    TextReader reader("test\r\nSin\r\n(\r\nX\r\n)\r\n\r\n");
    EXPECT_EQ(reader.lineInput(), "test");
    // The empty last line is one empty item, the end entry.
    EXPECT_EQ(allItems(reader), (std::vector<Text>{"Sin", "(", "X", ")", ""}));
}

TEST(TextReader, ItemsSplitAtCommasAndLineEnds) {
    struct Case {
        const char* what;
        std::string content;
        std::vector<Text> items;
    };
    // A comma promises another item and a line end closes one: "a," then "b" gives a, an empty
    // item and b, yet the final line end adds nothing. CR LF counts as one end, or each line would
    // be followed by an empty item.
    const std::vector<Case> cases = {
        {"blanks trimmed", "  a , b ,c\r\n", {"a", "b", "c"}},
        {"blank line is an empty item", " \r\nx\r\n", {"", "x"}},
        {"comma before the line end", "a,\r\nb\r\n", {"a", "", "b"}},
        {"number with a comma", "1,5\r\n", {"1", "5"}},
        {"quoted item keeps commas and blanks", "\" x, y \" , z\r\n", {" x, y ", "z"}},
        {"text after the closing quote is dropped", "\"q\"junk,next\r\n", {"q", "next"}},
        {"unclosed quote ends at the line end", "\"open, still\r\nnext\r\n", {"open, still", "next"}},
        {"LF line ends and no final line end", "a\nb\n\nc", {"a", "b", "", "c"}},
        {"lone CR ends a line", "a\rb\r\n", {"a", "b"}},
        {"code page 437 bytes pass through", "\xE3\r\n\xFB\r\n", {"\xE3", "\xFB"}},
        {"Ctrl-Z as the last byte is the end mark", "a\r\nb\x1A", {"a", "b"}},
        {"Ctrl-Z after the last line end", "a\r\nb\r\n\x1A", {"a", "b"}},
        {"Ctrl-Z inside the file is a character", "a\r\nb\x1A\r\nc\r\n", {"a", "b\x1A", "c"}},
    };
    for (const Case& c : cases) {
        TextReader reader(c.content);
        EXPECT_EQ(allItems(reader), c.items) << c.what;
    }
}

TEST(TextReader, LineInputTakesTheWholeLine) {
    TextReader reader(" a, \"b\" \r\nnext\nlast");
    EXPECT_EQ(reader.lineInput(), " a, \"b\" ");
    // input also consumes the line end after its item; otherwise the next lineInput would return
    // an empty line instead of "last".
    EXPECT_EQ(reader.input(), "next");
    EXPECT_EQ(reader.lineInput(), "last");
    EXPECT_TRUE(reader.atEnd());
}

TEST(TextReader, ReadingPastTheEndIsError62) {
    for (const std::string& content : {std::string(""), std::string("\x1A"), std::string("only\r\n")}) {
        TextReader reader(content);
        if (!reader.atEnd()) reader.lineInput();
        EXPECT_TRUE(reader.atEnd());
        // The second round shows that a failed read leaves the reader at its end, so that trying
        // again gives the same error.
        for (int i = 0; i < 2; ++i) {
            try {
                reader.input();
                ADD_FAILURE() << "input past the end of \"" << content << "\"";
            } catch (const Fault& f) {
                EXPECT_EQ(f.number, ERR_INPUT_PAST_END);
            }
            try {
                reader.lineInput();
                ADD_FAILURE() << "line input past the end of \"" << content << "\"";
            } catch (const Fault& f) {
                EXPECT_EQ(f.number, ERR_INPUT_PAST_END);
            }
        }
    }
}

}  // namespace
}  // namespace ohm
