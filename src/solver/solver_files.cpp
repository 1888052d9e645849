// Formula files (.FRM) and results files (.RES) in the current directory,
// the listing of the formula files, erasing, and the printout of the results.
#include <algorithm>
#include <cstddef>

#include "numbers/number_store.h"
#include "numbers/number_text.h"
#include "platform/console.h"
#include "platform/fault.h"
#include "platform/key_names.h"
#include "platform/text_items.h"
#include "shell/app.h"
#include "shell/clock_guard.h"
#include "shell/screen.h"
#include "solver/solver_commands.h"

namespace ohm {

namespace {

const Text LINE_END = "\r\n";

Text ask(App& app, const Text& prompt, std::int16_t length) {
    showMessage(app, prompt);
    return readField(app, length);
}

// showMessage takes at most one line; a description read from a file may be longer.
void showLongMessage(App& app, const Text& text) {
    showMessage(app, text.substr(0, static_cast<std::size_t>(Console::COLUMNS)));
}

// The typed name with its extension: the file of that name in the current directory.
Text fileName(const Text& typed, const char* extension) {
    requirePlainFileName(typed);
    return typed + extension;
}

// The listing of F6: the names in columns of 16 (a longer name takes more
// than one column), a page of rows 16-24 at a time, and the free disk space
// on the message line under the last page.
void showListing(App& app, const Listing& listing) {
    Console& console = app.platform.console;
    constexpr int WIDTH = 16, FIRST = 16, LAST = 24;
    int row = FIRST, column = 1;
    for (const Text& full : listing.names) {
        const Text name = full.substr(0, static_cast<std::size_t>(Console::COLUMNS - 1));
        const int cells = static_cast<int>(name.size()) / WIDTH + 1;
        if (column + cells * WIDTH - 1 > Console::COLUMNS) {
            ++row;
            column = 1;
        }
        if (row > LAST) {
            showMessage(app, "More files follow - Press any key...");
            waitPageKey(app);
            console.clear();
            row = FIRST;
        }
        writeAt(app, row, column, name);
        column += cells * WIDTH;
    }
    if (listing.unlisted > 0) {
        showMessage(app, doubleToText(static_cast<double>(listing.unlisted)) + " more files not shown - Press any key...");
        app.platform.waitKey();
    }
    showMessage(app, doubleToText(static_cast<double>(listing.freeBytes)) + " Bytes free");
}

}  // namespace

void requirePlainFileName(const Text& name) {
    if (name == "." || name == ".." || name.find_first_of(Text("/\\\0", 3)) != Text::npos)
        throw Fault{ERR_BAD_FILE_NAME};
}

std::string formulaFileText(const Text& description, const Formula& formula) {
    std::string content = description + LINE_END;
    const int count = std::clamp<int>(formula.tokenCount, 0, MAX_TOKEN_ENTRIES - 1);
    for (int i = 0; i < count; ++i) content += formula.tokens[static_cast<std::size_t>(i)] + LINE_END;
    return content + LINE_END;  // the end entry
}

FormulaFileContent readFormulaFileText(const std::string& content) {
    TextReader reader(content.substr(0, FORMULA_FILE_BYTES));
    FormulaFileContent read;
    if (!reader.atEnd()) read.description = reader.lineInput().substr(0, DESCRIPTION_KEPT);
    // Tokens and the end entry, and one item more to see whether the file holds too many.
    std::vector<Text> items;
    while (!reader.atEnd() && items.size() <= static_cast<std::size_t>(MAX_TOKEN_ENTRIES)) items.push_back(reader.input());
    // A file written without its empty end line still has its last token.
    if (reader.atEnd() && !items.empty() && items.back().empty()) items.pop_back();
    constexpr auto MOST = static_cast<std::size_t>(MAX_TOKEN_ENTRIES - 1);
    read.tooLong = items.size() > MOST;
    if (read.tooLong) items.resize(MOST);
    read.tokens = std::move(items);
    return read;
}

std::string resultsFileText(const ResultsTable& table) {
    std::string content;
    const int count = std::clamp<int>(table.resultCount, 0, RESULTS_CAPACITY);
    for (int i = 0; i < count; ++i) {
        writeNumber(content, table.results[static_cast<std::size_t>(i)]);
        content += LINE_END;
    }
    return content;
}

AfterCommand saveResultsFile(App& app, SolverRecords& r) {
    ErrorTrap& trap = app.solverErrorTrap;
    r.resultsFileNameText = ask(app, "Enter filename to save to : ", 8);
    if (r.resultsFileNameText.empty()) return AfterCommand::Redraw;
    r.errorFlag = 0;
    if (!trap.step([&] { requirePlainFileName(r.resultsFileNameText); })) {
        r.errorFlag = 0;
        return AfterCommand::Redraw;
    }
    // The file is replaced only once it is complete; a failure leaves the flag set.
    if (!trap.step([&] {
            app.platform.files.writeText(fileName(r.resultsFileNameText, ".RES"), resultsFileText(r.resultsTable));
        })) {
        r.errorFlag = 1;
        return AfterCommand::Redraw;
    }
    app.platform.sound.beep();
    return AfterCommand::Redraw;
}

AfterCommand listFormulaFiles(App& app, SolverRecords&) {
    Console& console = app.platform.console;
    const ClockOffGuard rows16to25(app.platform, 16, 25);
    console.clear();
    Listing listing;
    if (app.solverErrorTrap.step([&] { listing = app.platform.files.list("*.FRM"); })) showListing(app, listing);
    app.platform.waitKey();
    console.clear();
    return AfterCommand::NextKey;
}

AfterCommand loadFormulaFile(App& app, SolverRecords& r) {
    r.fileNameText = ask(app, "Enter filename to load : ", 8);
    showMessage(app, "");
    r.errorFlag = 0;
    std::string content;
    const bool read = app.solverErrorTrap.step([&] {
        content = app.platform.files.readText(fileName(r.fileNameText, ".FRM"), FORMULA_FILE_BYTES);
    });
    if (!read) {
        r.errorFlag = 0;
        return AfterCommand::NextKey;
    }
    const FormulaFileContent loaded = readFormulaFileText(content);
    Formula formula;
    for (std::size_t i = 0; i < loaded.tokens.size(); ++i) formula.tokens[i] = loaded.tokens[i];
    formula.tokenCount = static_cast<std::int16_t>(loaded.tokens.size());
    formula.cursor = formula.tokenCount;
    r.formula = std::move(formula);
    r.formulaDescription = loaded.description;

    app.platform.sound.beep();
    if (loaded.tooLong) {
        showMessage(app, "The file holds more than 500 tokens: the first 500 are loaded. Press any key...");
        app.platform.waitKey();
    }
    showLongMessage(app, r.formulaDescription + " -Press space to continue..");
    app.platform.waitKey();
    showMessage(app, "");
    r.errorFlag = 0;
    return AfterCommand::NextKey;
}

AfterCommand saveFormulaFile(App& app, SolverRecords& r) {
    r.formulaDescription = ask(app, "Enter formula description : ", 50);
    r.fileNameText = ask(app, "Enter Filename to save as : ", 8);
    showMessage(app, "");
    if (!r.fileNameText.empty()) {
        r.errorFlag = 0;
        app.solverErrorTrap.step([&] {
            app.platform.files.writeText(fileName(r.fileNameText, ".FRM"),
                                         formulaFileText(r.formulaDescription, r.formula));
        });
        app.platform.sound.beep();
    }
    r.errorFlag = 0;
    return AfterCommand::NextKey;
}

AfterCommand eraseFormula(App& app, SolverRecords& r) {
    r.fileNameText = ask(app, "ENTER to erase formula or enter filname to erase or ESC to exit : ", 8);
    if (r.fileNameText.empty()) {
        showMessage(app, "Press ENTER to erase formula or ESC");
        if (app.platform.waitKey() == keys::ENTER) {
            r.formula = Formula{};
            r.resultsTable.results.fill(0);
        }
        return AfterCommand::Redraw;
    }
    app.solverErrorTrap.step([&] {
        app.platform.files.remove(fileName(r.fileNameText, ".FRM"));
    });
    app.platform.sound.beep();
    r.errorFlag = 0;
    return AfterCommand::Redraw;
}

AfterCommand printResults(App& app, SolverRecords& r) {
    ErrorTrap& trap = app.solverErrorTrap;
    Printer& printer = app.platform.printer;
    r.formulaDescription = ask(app, "Formula description : ", 50);
    showMessage(app, "");
    showMessage(app, "Press ENTER to start printing.");
    if (app.platform.waitKey() != keys::ENTER) return AfterCommand::NextKey;
    showMessage(app, "Printing... Press ESC to stop...");
    r.errorFlag = 0;
    if (!trap.step([&] { printer.writeLine(""); })) return AfterCommand::NextKey;

    // Each line is one print action: a failing one is reported and printing
    // goes on, unless Esc answered the report, which ends the printout as
    // Esc read after a line does.
    auto printLine = [&](auto&& makeLine) { return trap.loopStep([&] { printer.writeLine(makeLine()); }); };
    Text formulaLine;
    for (int i = 0; i < r.formula.tokenCount; ++i) formulaLine += r.formula.tokens[static_cast<std::size_t>(i)];
    bool going = true;
    for (const Text& line : {r.formulaDescription, Text(), Text("Formula :"), formulaLine, Text(), Text("Results :")})
        going = going && printLine([&] { return line; });

    const ResultsTable& t = r.resultsTable;
    const bool twoVariables = tableShape(t) == TableShape::TwoVariables;
    if (going) {
        forEachTablePoint(t, [&](const TablePoint& p) {
            return printLine([&] {
                Text line = "X=" + singleToText(storeSingle(p.x)) + " ";
                if (twoVariables) line += "and Y=" + singleToText(storeSingle(p.y)) + " ";
                return line + " -> " + doubleToText(t.results[static_cast<std::size_t>(p.index)]) + " ";
            }) && app.platform.inkey() != keys::ESC;
        });
    }
    trap.step([&] { printer.endJob(); });
    showMessage(app, "");
    return AfterCommand::NextKey;
}

}  // namespace ohm
