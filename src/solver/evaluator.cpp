// Evaluation of the formula by rewriting a list of texts.
//
// The work list starts as a copy of the formula's entries 0..tokenCount.
// Variables and constants are replaced by their number texts, then brackets
// are reduced innermost first (scanning from the right) and the top level is
// reduced left to right. Every value produced is stored as its number text and
// taken on as the value that text reads back as (found from the text's digits
// as they are made, or the value itself where its text holds it exactly), so
// the texts fix the rounding.
//
// Removing an entry shifts every later entry down by one; the list is kept
// so that a removal near the last one costs next to nothing (see WorkList).
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>

#include "numbers/number_text.h"
#include "platform/checked_math.h"
#include "platform/key_names.h"
#include "solver/formula.h"
#include "solver/noting_trap.h"

namespace ohm {

namespace {

enum class Kind : std::uint8_t {
    Other,  // a number text, the empty text or an unknown token
    Sin, Cos, Tan, ArcTan, SquareRoot, EPower, TenPower, Log, Loge, Abs,
    Times, Divide, Plus, Minus, Parallel, Power,
    Open, Close, X, Y, Pi, Random,
};

bool isFunction(Kind k) { return k >= Kind::Sin && k <= Kind::Abs; }
bool isOperator(Kind k) { return k >= Kind::Times && k <= Kind::Power; }

// The one-character tokens by their character.
constexpr std::array<Kind, 256> ONE_CHARACTER = [] {
    std::array<Kind, 256> table{};
    table[static_cast<unsigned char>('*')] = Kind::Times;
    table[static_cast<unsigned char>('/')] = Kind::Divide;
    table[static_cast<unsigned char>('+')] = Kind::Plus;
    table[static_cast<unsigned char>('-')] = Kind::Minus;
    table[static_cast<unsigned char>('^')] = Kind::Power;
    table[static_cast<unsigned char>('(')] = Kind::Open;
    table[static_cast<unsigned char>(')')] = Kind::Close;
    table[static_cast<unsigned char>('X')] = Kind::X;
    table[static_cast<unsigned char>('Y')] = Kind::Y;
    table[static_cast<unsigned char>(token::PI[0])] = Kind::Pi;
    table[static_cast<unsigned char>(token::SQUARE_ROOT[0])] = Kind::SquareRoot;
    return table;
}();

Kind classify(std::string_view t) {
    switch (t.size()) {
        case 1:
            return ONE_CHARACTER[static_cast<unsigned char>(t[0])];
        case 2:
            if (t == token::PARALLEL) return Kind::Parallel;
            if (t == token::E_POWER) return Kind::EPower;
            return Kind::Other;
        case 3:
            if (t == token::SIN) return Kind::Sin;
            if (t == token::COS) return Kind::Cos;
            if (t == token::TAN) return Kind::Tan;
            if (t == token::LOG) return Kind::Log;
            if (t == token::ABS) return Kind::Abs;
            if (t == token::TEN_POWER) return Kind::TenPower;
            return Kind::Other;
        case 4:
            if (t == token::LOGE) return Kind::Loge;
            if (t == token::RANDOM) return Kind::Random;
            return Kind::Other;
        case 6:
            return t == token::ARCTAN ? Kind::ArcTan : Kind::Other;
        default:
            return Kind::Other;
    }
}

// A value a step made, as its entry takes it on: its rounding, or, when its
// text holds it exactly, the value alone.
struct StepValue {
    RoundedDouble rounded;
    bool exact;

    // Raises error 6 for a non-finite value.
    void of(double v) {
        exact = isShortDecimal(v);
        if (exact)
            rounded.value = v;
        else
            rounded = roundDouble(v);
    }
};

// One entry of the work list: a text, and the number the text reads as. A
// value the evaluation wrote, and X, Y and PI, keep their rounding (or,
// exact, only the value) and make their text only when the text is wanted
// (the printer echo); every other text stands elsewhere (the token kept from
// the formula, a random number's).
struct Entry {
    enum class Reading : std::uint8_t { NotYet, Value, Fault };
    enum class Source : std::uint8_t { Chars, Rounding, Exact };

    const char* chars;  // from Chars
    double value;
    SixteenDigits digits;  // from Rounding
    std::uint16_t length;
    std::int16_t fault;
    Kind kind;
    Reading reading;
    Source source;
    bool negative;

    // The text, made in `room` (DOUBLE_TEXT_ROOM characters) if need be.
    std::string_view text(char* room) const {
        switch (source) {
            case Source::Chars: return {chars, length};
            case Source::Exact: return {room, doubleToChars(value, room)};
            default: return {room, roundedToChars({digits, negative, reading == Reading::Value, value}, room)};
        }
    }

    void refer(std::string_view t, Kind k) {
        chars = t.data();
        length = static_cast<std::uint16_t>(std::min<std::size_t>(t.size(), UINT16_MAX));
        source = Source::Chars;
        kind = k;
        reading = Reading::NotYet;
    }

    // The entry now holds the text of this value, and reads as its rounding.
    void hold(const StepValue& made) {
        kind = Kind::Other;
        if (made.exact) {
            source = Source::Exact;
            reading = Reading::Value;
            value = made.rounded.value;
            return;
        }
        const RoundedDouble& r = made.rounded;
        // Field by field: the rounding has just been stored that way, and a
        // copy in one piece would wait for those stores to reach memory.
        digits.whole = r.digits.whole;
        digits.point = r.digits.point;
        negative = r.negative;
        source = Source::Rounding;
        knowReading(r);
    }

    void knowReading(const RoundedDouble& r) {
        reading = r.readable ? Reading::Value : Reading::Fault;
        value = r.value;
        fault = ERR_OVERFLOW;
    }

    // textToNumber of the text, read once; a text that cannot be read fails
    // again at every reading.
    double number() {
        if (reading == Reading::Value) return value;
        if (reading == Reading::Fault) throw Fault{fault};
        try {
            value = textToNumber({chars, length});
            reading = Reading::Value;
            return value;
        } catch (const Fault& f) {
            reading = Reading::Fault;
            fault = static_cast<std::int16_t>(f.number);
            throw;
        }
    }
};

Entry emptyEntry() {
    Entry e{};
    e.refer({}, Kind::Other);
    e.reading = Entry::Reading::Value;
    e.value = 0;
    return e;
}

// What a token of the formula last evaluated is: a formula is evaluated
// again and again (every point of a tabulation) without change, and a
// token's reading never changes. The entry refers to the memo's own copy of
// the text and has been read (so reading it again changes nothing).
struct TokenMemo {
    Text text;
    bool known = false;
    Entry entry = emptyEntry();

    // Tokens are short: compared byte by byte, without a call.
    bool holds(std::string_view t) const {
        if (text.size() != t.size()) return false;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (text[i] != t[i]) return false;
        return true;
    }

    void learn(std::string_view t) {
        text = t;
        known = true;
        entry.refer(text, classify(text));
        try {
            entry.number();
        } catch (const Fault&) {
        }
    }
};

// The work list, entries 0..n, addressed by index as if every removal
// shifted the later entries down. Each entry stays in the slot of the token
// it started as; the list itself is the row of slot numbers, with a gap where
// the last removal was. A removal moves the gap there and widens it, so it
// moves only the slot numbers between the last removal and this one: the
// reductions work at one place and move on by a few entries at a time.
class WorkList {
public:
    // The formula's entries 0..tokenCount. When the tokens are those of the
    // last load, only the entries the last evaluation wrote are put back.
    void load(const Formula& formula) {
        const int n = std::clamp<int>(formula.tokenCount, 0, MAX_TOKEN_ENTRIES - 1);
        bool same = n == loadedN_;
        for (int k = 0; k <= n; ++k) {
            const std::string_view t = formula.tokens[static_cast<std::size_t>(k)];
            TokenMemo& memo = memos_[static_cast<std::size_t>(k)];
            if (memo.known && memo.holds(t)) continue;
            memo.learn(t);
            same = false;
        }
        if (!same) {
            std::size_t openings = 0, replaceables = 0;
            for (int k = 0; k <= n; ++k) {
                const Kind kind = memos_[static_cast<std::size_t>(k)].entry.kind;
                opening_[openings] = static_cast<std::int16_t>(k);
                openings += kind == Kind::Open;
                replaceable_[replaceables] = static_cast<std::int16_t>(k);
                replaceables += kind == Kind::X || kind == Kind::Y || kind == Kind::Pi || kind == Kind::Random;
            }
            openings_ = openings;
            replaceables_ = replaceables;
            loadedN_ = n;
        }
        if (same) {
            for (std::size_t d = 0; d < writtenCount_; ++d) {
                const auto k = static_cast<std::size_t>(written_[d]);
                slots_[k] = memos_[k].entry;
                isWritten_[k] = false;
            }
        } else {
            for (int k = 0; k <= n; ++k) slots_[static_cast<std::size_t>(k)] = memos_[static_cast<std::size_t>(k)].entry;
            isWritten_.fill(false);
        }
        writtenCount_ = 0;
        std::memcpy(order_.data(), IN_ORDER.data(), static_cast<std::size_t>(n + 1) * sizeof(std::int16_t));
        gapStart_ = gapEnd_ = n + 1;
        n_ = n;
        spilled_ = false;
    }

    int n() const { return n_; }

    // Where the formula had "(" and where it had X, Y, π or Rnd#, left to right.
    std::span<const std::int16_t> openings() const { return {opening_.data(), openings_}; }
    std::span<const std::int16_t> replaceables() const { return {replaceable_.data(), replaceables_}; }
    // Entries past n hold texts (after removals past the end).
    bool spilled() const { return spilled_; }

    Entry& at(int p) {
        if (p > n_) return beyond(p);
        return slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(p < gapStart_ ? p : p - gapStart_ + gapEnd_)])];
    }

    // Entries p..p+count-1.
    template <std::size_t COUNT>
    std::array<Entry*, COUNT> run(int p) {
        std::array<Entry*, COUNT> entries;
        for (std::size_t j = 0; j < COUNT; ++j) entries[j] = &at(p + static_cast<int>(j));
        return entries;
    }

    // Entry p goes; the entries after it move down by one, n decreases. The
    // entries past n do not move, except that the one just past the old n is
    // copied down into the old n's place; with p past n nothing moves at all
    // and the entry at the old n is left past the end.
    void remove(int p) {
        if (p <= n_) {
            closeOut(p);
            if (spilled_) beyond_[static_cast<std::size_t>(n_)] = beyond(n_ + 1);
        } else if (n_ >= 0) {
            spillOver();
            beyond_[static_cast<std::size_t>(n_)] = at(n_);
            closeOut(n_);
        }
        --n_;
    }

    // remove(p), then remove(p + 1): the entries either side of p+1 go.
    void removeEitherSide(int p) {
        if (spilled_ || p + 2 > n_) {
            remove(p);
            remove(p + 1);
            return;
        }
        closeOut(p);
        closeOut(p + 1);
        n_ -= 2;
    }

    // remove(p) twice: entries p and p+1 go.
    void removeTwo(int p) {
        if (spilled_ || p + 1 > n_) {
            remove(p);
            remove(p);
            return;
        }
        closeOut(p);
        ++gapEnd_;
        n_ -= 2;
    }

    // Every change to an entry found by at() or run() is announced here first.
    Entry& write(Entry& e) {
        const auto slot = static_cast<std::size_t>(&e - slots_.data());
        if (&e >= slots_.data() && slot < slots_.size() && !isWritten_[slot]) {
            isWritten_[slot] = true;
            written_[writtenCount_++] = static_cast<std::int16_t>(slot);
        }
        return e;
    }

    template <class Visit>
    void forEach(Visit&& visit) {
        for (int p = 0; p <= n_; ++p) visit(at(p));
    }

private:
    static constexpr std::array<std::int16_t, MAX_TOKEN_ENTRIES> IN_ORDER = [] {
        std::array<std::int16_t, MAX_TOKEN_ENTRIES> order{};
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::int16_t>(k);
        return order;
    }();

    // Entries past n may be read (or, after odd removals, hold texts) up to
    // index 500 plus the reach of one reduction.
    static constexpr int BEYOND = MAX_TOKEN_ENTRIES + 5;

    // The gap moves to entry p (at most n) and takes it in. It mostly moves
    // by a slot or two: those are moved one by one, not by a call.
    void closeOut(int p) {
        std::int16_t* const order = order_.data();
        if (p < gapStart_) {
            const int count = gapStart_ - p;
            if (count <= 4) {
                for (int k = 1; k <= count; ++k) order[gapEnd_ - k] = order[gapStart_ - k];
            } else {
                std::memmove(order + gapEnd_ - count, order + p, static_cast<std::size_t>(count) * sizeof *order);
            }
            gapEnd_ -= count;
        } else if (p > gapStart_) {
            const int count = p - gapStart_;
            if (count <= 4) {
                for (int k = 0; k < count; ++k) order[gapStart_ + k] = order[gapEnd_ + k];
            } else {
                std::memmove(order + gapStart_, order + gapEnd_, static_cast<std::size_t>(count) * sizeof *order);
            }
            gapEnd_ += count;
        }
        gapStart_ = p;
        ++gapEnd_;
    }

    Entry& beyond(int p) {
        if (!spilled_ || p >= BEYOND) {
            empty_ = emptyEntry();
            return empty_;
        }
        return beyond_[static_cast<std::size_t>(p)];
    }

    void spillOver() {
        if (spilled_) return;
        if (!spill_) spill_ = std::make_unique<std::array<Entry, BEYOND>>();
        spill_->fill(emptyEntry());
        beyond_ = spill_->data();
        spilled_ = true;
    }

    std::array<TokenMemo, MAX_TOKEN_ENTRIES> memos_;
    int loadedN_ = -1;
    std::array<Entry, MAX_TOKEN_ENTRIES> slots_;
    // The slots changed since the load.
    std::array<bool, MAX_TOKEN_ENTRIES> isWritten_{};
    std::array<std::int16_t, MAX_TOKEN_ENTRIES> written_;
    std::size_t writtenCount_ = 0;
    std::array<std::int16_t, MAX_TOKEN_ENTRIES> opening_, replaceable_;
    std::size_t openings_ = 0, replaceables_ = 0;
    // The slots of entries 0..n in order, with the gap order_[gapStart..gapEnd).
    std::array<std::int16_t, MAX_TOKEN_ENTRIES> order_;
    int gapStart_ = 0, gapEnd_ = 0;
    int n_ = -1;
    // The entries past n, kept only once something has been left there.
    std::unique_ptr<std::array<Entry, BEYOND>> spill_;
    bool spilled_ = false;
    Entry* beyond_ = nullptr;
    Entry empty_ = emptyEntry();
};

using RandomTexts = std::array<std::array<char, MAX_SINGLE_TEXT>, MAX_TOKEN_ENTRIES>;

double functionValue(Kind f, double v, bool radians, double degreesToRadians) {
    switch (f) {
        case Kind::Sin: return radians ? checkedSin(v) : checkedSinDegrees(v, degreesToRadians);
        case Kind::Cos: return radians ? checkedCos(v) : checkedCosDegrees(v, degreesToRadians);
        case Kind::Tan: return radians ? checkedTan(v) : checkedTanDegrees(v, degreesToRadians);
        case Kind::ArcTan: return radians ? checkedAtan(v) : checkedDivide(checkedAtan(v), degreesToRadians);
        case Kind::SquareRoot: return checkedSqrt(v);
        case Kind::EPower: return checkedExp(v);
        case Kind::TenPower: return checkedPower(10, v);
        case Kind::Log: return checkedDivide(checkedLog(v), checkedLog(10));
        case Kind::Loge: return checkedLog(v);
        default: return checkedAbs(v);
    }
}

double operatorValue(Kind op, double a, double b) {
    switch (op) {
        case Kind::Times: return checkedMultiply(a, b);
        case Kind::Divide: return checkedDivide(a, b);
        case Kind::Plus: return checkedAdd(a, b);
        case Kind::Minus: return checkedSubtract(a, b);
        case Kind::Parallel: return checkedDivide(checkedMultiply(a, b), checkedAdd(a, b));
        default: return checkedPower(a, b);
    }
}

class Evaluator {
public:
    Evaluator(const EvaluationDevices& devices, const FormulaConstants& constants, EvaluationSettings& settings,
              WorkList& work, RandomTexts& randomTexts)
        : devices_(devices), trap_(devices.trap), echo_(settings.printerEcho == 1),
          radians_(settings.solverAngleMode == 'R'), pi_(constants.PI),
          degreesToRadians_(constants.DEGREES_TO_RADIANS), work_(work), randomTexts_(randomTexts) {}

    bool faulted() const { return trap_.failed(); }

    // False when the printer failed: the evaluation ends there.
    bool run(const Formula& formula, double x, double y, Evaluation& outcome) {
        work_.load(formula);
        if (!echo()) return false;
        substitute(x, y);
        if (!echo()) return false;

        // Brackets, innermost first. The start is taken once; i goes on
        // counting down as the list shrinks.
        // While nothing lies past the end, an entry below the brackets done
        // so far is the formula's own token, so only its "(" need be visited.
        const std::span<const std::int16_t> openings = work_.openings();
        std::size_t unvisited = openings.size();
        Text key;
        for (int i = work_.n(); i >= 0; --i) {
            if (!work_.spilled()) {
                while (unvisited > 0 && openings[unvisited - 1] > i) --unvisited;
                if (unvisited == 0) break;
                i = openings[unvisited - 1];
            }
            if (work_.at(i).kind != Kind::Open) continue;
            // Esc given as the answer to an error report also breaks out:
            // a content that fails in every round would otherwise leave no
            // Esc for the poll.
            bool closed = false;
            Entry* third = nullptr;
            bool stuck = false;
            do {
                escAnswered_ = false;
                const Step step = reduceOnce(i);
                if (step == Step::PrinterFailed) return false;
                key = devices_.keys.inkey();
                third = &work_.at(i + 2);
                closed = third->kind == Kind::Close;
                // A round that changed nothing leaves the list as it was, so
                // no later round changes anything either.
                if (!closed && step == Step::Nothing) {
                    outcome.neverReduces = true;
                    stuck = !devices_.waitWhereStuck;
                }
            } while (!closed && !stuck && key != keys::ESC && !escAnswered_);
            if (key == keys::ESC || (!closed && (escAnswered_ || stuck))) outcome.cancelled = true;
            work_.removeEitherSide(i);  // the "(" at i and what stands at i+2
        }

        const int m = work_.n();
        // A round that changes nothing leaves the list as it was, so every
        // later round would change nothing either.
        for (int r = 0; r <= m; ++r) {
            const Step step = reduceOnce(-1);
            if (step == Step::PrinterFailed) return false;
            if (step == Step::Nothing) break;
        }

        double result = 0;
        trap_.step([&] { result = work_.at(0).number(); });
        outcome.result = result;
        if (!echo()) return false;
        if (echo_ && !trap_.step([&] { devices_.printer.endJob(); })) return false;
        return true;
    }

private:
    // Each entry takes a text of its own: X and Y theirs, π that of PI, and
    // every Rnd# a new draw.
    void substitute(double x, double y) {
        const std::array<double, 3> values{x, y, pi_};
        enum class Made : std::uint8_t { NotYet, Done, Failed };
        std::array<Made, 3> made{Made::NotYet, Made::NotYet, Made::NotYet};
        std::array<Entry, 3> shared;
        for (const std::int16_t i : work_.replaceables()) {
            Entry& e = work_.at(i);
            std::size_t w = 0;
            switch (e.kind) {
                case Kind::X: w = 0; break;
                case Kind::Y: w = 1; break;
                case Kind::Pi: w = 2; break;
                case Kind::Random: {
                    char* const room = randomTexts_[static_cast<std::size_t>(i)].data();
                    std::size_t size = 0;
                    if (trap_.step([&] { size = singleToChars(devices_.random.next(), room); }))
                        work_.write(e).refer(std::string_view(room, size), Kind::Other);
                    continue;
                }
                default: continue;
            }
            if (made[w] == Made::NotYet) {
                // One rounding for all entries of the same variable, whose
                // text is made only when the echo wants it. A text that
                // cannot be read back (a value at the edge of the range)
                // fails where it is used, not here.
                StepValue rounded{};
                if (trap_.step([&] { rounded.rounded = roundDouble(values[w]); })) {
                    shared[w].hold(rounded);
                    made[w] = Made::Done;
                } else {
                    made[w] = Made::Failed;
                }
            }
            if (made[w] == Made::Done) work_.write(e) = shared[w];  // else the entry keeps its token
        }
    }

    enum class Step { Nothing, Done, PrinterFailed };

    Step applyFunction(int q) {
        const auto pair = work_.run<2>(q);
        Entry* const f = pair[0];
        Entry* const operand = pair[1];
        if (!isFunction(f->kind)) return Step::Nothing;
        StepValue made{};
        const Kind kind = f->kind;
        if (trap_.step([&] {
                const double v = operand->number();
                made.of(functionValue(kind, v, radians_, degreesToRadians_));
            }))
            work_.write(*f).hold(made);
        else
            failedFunction(*f);
        work_.remove(q + 1);
        return echo() ? Step::Done : Step::PrinterFailed;
    }

    Step reduceOnce(int i) {
        const auto entries = work_.run<3>(i + 1);
        if (!isFunction(entries[0]->kind) && !isFunction(entries[2]->kind)) return operate(i, entries, Step::Nothing);
        const Step first = applyFunction(i + 1);
        if (first == Step::PrinterFailed) return first;
        const Step second = applyFunction(i + 3);
        if (second == Step::PrinterFailed) return second;
        return operate(i, work_.run<3>(i + 1),
                       first == Step::Nothing && second == Step::Nothing ? Step::Nothing : Step::Done);
    }

    // The operator at i+2 on the entries i+1 and i+3; `sofar` says whether
    // the round has changed anything before it.
    Step operate(int i, const std::array<Entry*, 3>& entries, Step sofar) {
        Entry* const left = entries[0];
        Entry* const sign = entries[1];
        Entry* const right = entries[2];
        const Kind op = sign->kind;
        if (!isOperator(op)) return sofar;
        StepValue made{};
        if (trap_.step([&] {
                const double a = left->number();
                const double b = right->number();
                made.of(operatorValue(op, a, b));
            }))
            work_.write(*left).hold(made);
        else
            noteAnswer();
        work_.removeTwo(i + 2);
        return echo() ? Step::Done : Step::PrinterFailed;
    }

    // A function that failed keeps its own token, which reads as a number
    // from now on (0, or 10 for "10^"): it is not applied again to whatever
    // moves up after it, so its failure is reported once.
    void failedFunction(Entry& f) {
        work_.write(f).kind = Kind::Other;
        noteAnswer();
    }

    void noteAnswer() {
        if (trap_.lastAnswer() == keys::ESC) escAnswered_ = true;
    }

    // A new printer line, then entries 0..n run together.
    bool echo() {
        if (!echo_) return true;
        line_.clear();
        char room[DOUBLE_TEXT_ROOM];
        work_.forEach([&](const Entry& e) { line_ += e.text(room); });
        return trap_.step([&] {
            devices_.printer.writeLine("");
            devices_.printer.write(line_);
        });
    }

    const EvaluationDevices& devices_;
    NotingTrap trap_;
    const bool echo_;
    const bool radians_;
    const double pi_;
    const double degreesToRadians_;
    WorkList& work_;
    RandomTexts& randomTexts_;
    Text line_;
    bool escAnswered_ = false;
};

}  // namespace

struct EvaluationScratch::Space {
    WorkList work;
    RandomTexts randomTexts;
};

EvaluationScratch::EvaluationScratch() = default;
EvaluationScratch::~EvaluationScratch() = default;
EvaluationScratch& EvaluationScratch::operator=(const EvaluationScratch& other) {
    if (this != &other) space_.reset();
    return *this;
}

EvaluationScratch::Space& EvaluationScratch::space() {
    if (!space_) space_ = std::make_unique<Space>();
    return *space_;
}

Evaluation evaluateFormula(const EvaluationDevices& devices, const FormulaConstants& constants, const Formula& formula,
                           EvaluationSettings& settings, EvaluationScratch& scratch, double x, double y) {
    Evaluation outcome;
    EvaluationScratch::Space& space = scratch.space();
    Evaluator evaluator(devices, constants, settings, space.work, space.randomTexts);
    const bool ran = evaluator.run(formula, x, y, outcome);
    outcome.faulted = evaluator.faulted();
    if (!ran) {
        outcome.printerFailed = true;
        return outcome;
    }
    settings.printerEcho = 0;
    return outcome;
}

}  // namespace ohm
