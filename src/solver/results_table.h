#pragma once
// The results table of the tabulation and the range loop by which the
// tabulation fills it and every reader (view, printout, graph) regenerates
// the X and Y values of its entries.
#include <array>
#include <cstdint>
#include <optional>

#include "numbers/range_points.h"

namespace ohm {

inline constexpr int RESULTS_CAPACITY = 5002;
// A tabulation ends after this many results.
inline constexpr int MAX_TABULATED_RESULTS = 5001;

struct ResultsTable {
    std::array<double, RESULTS_CAPACITY> results{};
    std::int16_t resultCount = 0;
    double xStart = 0, xStop = 0, xStep = 0;
    double yStart = 0, yStop = 0, yStep = 0;
    std::int16_t xRangeEntered = 0;  // 1: the three X values were entered in the last F2
    std::int16_t yRangeEntered = 0;  // 1: the three Y values too
};

enum class TableShape { None, OneVariable, TwoVariables };

// How the flags say the table is to be read.
inline TableShape tableShape(const ResultsTable& table) {
    if (table.xRangeEntered != 1) return TableShape::None;
    return table.yRangeEntered == 1 ? TableShape::TwoVariables : TableShape::OneVariable;
}

// Runs `pass` for each value of the range (numbers/range_points.h), with
// `variable` set to the value; `pass` returns false to leave the loop. A step
// of 0 never ends by itself.
template <class Pass>
void rangeLoop(double& variable, double start, double stop, double step, Pass&& pass) {
    const RangePoints range(start, stop, step);
    for (long index = 0;; ++index) {
        const std::optional<double> value = range.at(index);
        if (!value) return;
        variable = *value;
        if (!pass()) return;
    }
}

struct TablePoint {
    double x = 0, y = 0;
    long index = 0;  // the point's place in table order, 0 for the first: its result's slot
};

// The ranges a table runs over: X, and Y inside it for two variables.
struct TableRanges {
    double xStart = 0, xStop = 0, xStep = 0;
    double yStart = 0, yStop = 0, yStep = 0;
    bool twoVariables = false;
};

inline TableRanges rangesOf(const ResultsTable& t) {
    return {t.xStart, t.xStop, t.xStep, t.yStart, t.yStop, t.yStep, tableShape(t) == TableShape::TwoVariables};
}

// Walks every point of the ranges in table order (X outer, Y inner), index
// 0 upwards, with no limit. It ends with the X range, when the Y range has
// no point at all, or when `visit` returns false. A step of 0 never ends by
// itself.
template <class Visit>
void forEachRangePoint(const TableRanges& ranges, Visit&& visit) {
    TablePoint p;
    if (!ranges.twoVariables) {
        rangeLoop(p.x, ranges.xStart, ranges.xStop, ranges.xStep, [&] {
            if (!visit(static_cast<const TablePoint&>(p))) return false;
            ++p.index;
            return true;
        });
        return;
    }
    bool more = true;
    rangeLoop(p.x, ranges.xStart, ranges.xStop, ranges.xStep, [&] {
        bool anyY = false;
        rangeLoop(p.y, ranges.yStart, ranges.yStop, ranges.yStep, [&] {
            anyY = true;
            if (!visit(static_cast<const TablePoint&>(p))) return more = false;
            ++p.index;
            return true;
        });
        // A Y range without a point gives none for any X: nothing more to do.
        return more && anyY;
    });
}

// The points of the stored ranges whose results the table can hold, as the
// table's shape says; nothing for TableShape::None. It ends after the
// table's last slot, as forEachRangePoint ends, or when `visit` returns
// false.
template <class Visit>
void forEachTablePoint(const ResultsTable& table, Visit&& visit) {
    if (tableShape(table) == TableShape::None) return;
    forEachRangePoint(rangesOf(table),
                      [&](const TablePoint& p) { return p.index < RESULTS_CAPACITY && visit(p); });
}

}  // namespace ohm
