#include "tools/e_series.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "tools/exact_decimal.h"

namespace ohm {

namespace {

// Hundredths keep the tables in integers: 4.7 is held as 470. Each table must ascend from 100,
// because nearestValues stops at the first entry not below the wanted value and seriesTable lays
// the decades end to end.
const std::array<std::int16_t, 3> E3_DECADE = {
    100, 220, 470,
};
const std::array<std::int16_t, 6> E6_DECADE = {
    100, 150, 220, 330, 470, 680,
};
const std::array<std::int16_t, 12> E12_DECADE = {
    100, 120, 150, 180, 220, 270, 330, 390, 470, 560, 680, 820,
};
const std::array<std::int16_t, 24> E24_DECADE = {
    100, 110, 120, 130, 150, 160, 180, 200, 220, 240, 270, 300, 330, 360, 390, 430,
    470, 510, 560, 620, 680, 750, 820, 910,
};
const std::array<std::int16_t, 48> E48_DECADE = {
    100, 105, 110, 115, 121, 127, 133, 140, 147, 154, 162, 169, 178, 187, 196, 205,
    215, 226, 237, 249, 261, 274, 287, 301, 316, 332, 348, 365, 383, 402, 422, 442,
    464, 487, 511, 536, 562, 590, 619, 649, 681, 715, 750, 787, 825, 866, 909, 953,
};
const std::array<std::int16_t, 96> E96_DECADE = {
    100, 102, 105, 107, 110, 113, 115, 118, 121, 124, 127, 130, 133, 137, 140, 143,
    147, 150, 154, 158, 162, 165, 169, 174, 178, 182, 187, 191, 196, 200, 205, 210,
    215, 221, 226, 232, 237, 243, 249, 255, 261, 267, 274, 280, 287, 294, 301, 309,
    316, 324, 332, 340, 348, 357, 365, 374, 383, 392, 402, 412, 422, 432, 442, 453,
    464, 475, 487, 499, 511, 523, 536, 549, 562, 576, 590, 604, 619, 634, 649, 665,
    681, 698, 715, 732, 750, 768, 787, 806, 825, 845, 866, 887, 909, 931, 953, 976,
};
const std::array<std::int16_t, 192> E192_DECADE = {
    100, 101, 102, 104, 105, 106, 107, 109, 110, 111, 113, 114, 115, 117, 118, 120,
    121, 123, 124, 126, 127, 129, 130, 132, 133, 135, 137, 138, 140, 142, 143, 145,
    147, 149, 150, 152, 154, 156, 158, 160, 162, 164, 165, 167, 169, 172, 174, 176,
    178, 180, 182, 184, 187, 189, 191, 193, 196, 198, 200, 203, 205, 208, 210, 213,
    215, 218, 221, 223, 226, 229, 232, 234, 237, 240, 243, 246, 249, 252, 255, 258,
    261, 264, 267, 271, 274, 277, 280, 284, 287, 291, 294, 298, 301, 305, 309, 312,
    316, 320, 324, 328, 332, 336, 340, 344, 348, 352, 357, 361, 365, 370, 374, 379,
    383, 388, 392, 397, 402, 407, 412, 417, 422, 427, 432, 437, 442, 448, 453, 459,
    464, 470, 475, 481, 487, 493, 499, 505, 511, 517, 523, 530, 536, 542, 549, 556,
    562, 569, 576, 583, 590, 597, 604, 612, 619, 626, 634, 642, 649, 657, 665, 673,
    681, 690, 698, 706, 715, 723, 732, 741, 750, 759, 768, 777, 787, 796, 806, 816,
    825, 835, 845, 856, 866, 876, 887, 898, 909, 920, 931, 942, 953, 965, 976, 988,
};

Decimal normalised(Decimal d) {
    // Zero must leave here: its remainder by 10 stays 0, so the loop below would never end. Other
    // values shed their zeros, 4700 x 10^0 becoming 47 x 10^2.
    if (d.digits == 0) return {0, 0};
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    return d;
}

// The power of ten p with 10^p <= value < 10^(p+1), for a value above 0.
int magnitude(const Decimal& value) { return exact::digitCount(value.digits) - 1 + value.exponent; }

}  // namespace

std::string_view seriesName(ESeries series) {
    switch (series) {
        case ESeries::E3: return "E3";
        case ESeries::E6: return "E6";
        case ESeries::E12: return "E12";
        case ESeries::E24: return "E24";
        case ESeries::E48: return "E48";
        case ESeries::E96: return "E96";
        case ESeries::E192: return "E192";
    }
    // Reached only by a value that is none of the enumerators; seriesDecade falls back to E12 as
    // well, so name and table agree.
    return "E12";
}

std::optional<ESeries> seriesNamed(std::string_view name) {
    // The length is tested before the first character is read. Only the letter may vary in case;
    // the number must match as text, so "e12" is found and "E012" is not.
    if (name.size() < 2 || (name[0] != 'E' && name[0] != 'e')) return std::nullopt;
    for (ESeries series : ALL_SERIES)
        if (seriesName(series).substr(1) == name.substr(1)) return series;
    return std::nullopt;
}

std::span<const std::int16_t> seriesDecade(ESeries series) {
    switch (series) {
        case ESeries::E3: return E3_DECADE;
        case ESeries::E6: return E6_DECADE;
        case ESeries::E12: return E12_DECADE;
        case ESeries::E24: return E24_DECADE;
        case ESeries::E48: return E48_DECADE;
        case ESeries::E96: return E96_DECADE;
        case ESeries::E192: return E192_DECADE;
    }
    return E12_DECADE;
}

namespace {

// The type is a parameter because the shortest digits depend on it: the float 0.1 gives 1 x 10^-1,
// but widened to a double it would give 0.10000000149011612. The value must be finite, since both
// scans below run up to the 'e' of the scientific form.
template <typename Real>
Decimal shortestDecimal(Real value, int significant) {
    // The negated test also catches NaN, which fails every comparison and so comes out as zero.
    if (!(value > 0)) return {0, 0};
    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    // "d.ddddde+xx": the digits before the 'e', the exponent after it.
    auto count = [&] {
        int n = 0;
        for (const char* c = buffer; *c != 'e'; ++c) n += *c != '.';
        return n;
    };
    *end = '\0';
    // Only a form that is too long is written again, from the value itself and not from the digits
    // already shortened. The precision counts digits after the point, hence one less than
    // `significant`.
    if (count() > significant) {
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, significant - 1).ptr;
        *end = '\0';
    }
    Decimal d;
    int places = 0;
    const char* c = buffer;
    for (bool after = false; *c != 'e'; ++c) {
        if (*c == '.') {
            after = true;
            continue;
        }
        d.digits = d.digits * 10 + (*c - '0');
        places += after;
    }
    // Every digit behind the point lowers the exponent by one: "4.7e+03" gives digits 47, places 1
    // and exponent 3 - 1 = 2.
    d.exponent = std::atoi(c + 1) - places;
    return normalised(d);
}

}  // namespace

Decimal decimalOf(double value, int significant) { return shortestDecimal(value, significant); }

Decimal decimalOf(float value) { return shortestDecimal(value, 9); }

// The conversion is left to strtod in one step, as scaling the digits by a power of ten in doubles
// could round more than once. The text has no decimal point, so the locale's choice of one does
// not matter.
double toDouble(const Decimal& value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lldE%d", static_cast<long long>(value.digits), value.exponent);
    return std::strtod(buffer, nullptr);
}

int compare(const Decimal& a, const Decimal& b) {
    if (a.digits == 0 || b.digits == 0) return (a.digits > 0) - (b.digits > 0);
    return exact::compare({a.digits, a.exponent}, {b.digits, b.exponent});
}

std::string engineeringText(const Decimal& value) {
    const Decimal d = normalised(value);
    if (d.digits == 0) return "0";
    const int p = magnitude(d);
    // Rounds p down to a multiple of 3. Plain division would cut toward zero, so negative powers
    // take their own branch: 0.47 has p = -1, which gives group -3 and the text "470m".
    const int group = (p >= 0 ? p / 3 : -((-p + 2) / 3)) * 3;
    static constexpr const char* PREFIXES[] = {"p", "n", "u", "m", "", "k", "M", "G", "T"};
    std::string digits = std::to_string(d.digits);
    // Leaving here for groups outside -12 to 12 keeps the prefix index below within 0 to 8. 47 x
    // 10^-16 has p = -15 and becomes "4.7E-15".
    if (group < -12 || group > 12) return digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") +
                                          "E" + std::to_string(p);
    // Digits before the point: 1 to 3; zeros fill up to the point.
    const int before = p - group + 1;
    // 47 x 10^4 has group 3 and shift 1, so one zero is added for "470k"; 39 x 10^2 has shift -1
    // and is split into "3.9k".
    const int shift = d.exponent - group;  // the point's place counted from the digits' end
    std::string text;
    if (shift >= 0) {
        text = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        // A negative shift means there are more digits than `before`, so at least one digit
        // follows the point.
        const auto whole = static_cast<std::size_t>(before);
        text = digits.substr(0, whole) + "." + digits.substr(whole);
    }
    return text + PREFIXES[(group + 12) / 3];
}

NearestValues nearestValues(ESeries series, const Decimal& wanted) {
    const Decimal w = normalised(wanted);
    // The table entries have three digits, so the exponent p - 2 moves them into the wanted
    // value's decade: for 4000, p is 3 and the entry 390 stands for 390 x 10^1 = 3900.
    const int p = magnitude(w);
    NearestValues n;
    n.below = {100, p - 2};
    // The first value of the next decade, kept when the wanted value lies past the table's end:
    // 9.5 in E12 finds nothing after 8.2, so `above` stays 10.
    n.above = {1, p + 1};
    for (std::int16_t m : seriesDecade(series)) {
        const Decimal standard = normalised({m, p - 2});
        // Each entry not above the wanted value replaces `below`, and the first one not below it
        // ends the walk. For 4.0 in E12 that leaves 3.9 and 4.7, with deviations of -2.5 and 17.5
        // percent.
        const int order = compare(standard, w);
        if (order <= 0) n.below = standard;
        if (order >= 0) {
            n.above = standard;
            break;
        }
    }
    n.above = normalised(n.above);
    n.below = normalised(n.below);
    n.standard = compare(n.below, w) == 0;
    const exact::Value value{w.digits, w.exponent};
    const exact::Value downwards = value - exact::Value{n.below.digits, n.below.exponent};
    const exact::Value upwards = exact::Value{n.above.digits, n.above.exponent} - value;
    // Each deviation is its distance over the wanted value, both on the distance's scale.
    auto percent = [&](const exact::Value& distance) {
        int e = 0;
        const auto [d, v] = exact::aligned(distance, value, e);
        return static_cast<double>(d) * 100.0 / static_cast<double>(v);
    };
    // A standard value gets a plain 0, since negating its zero distance would give -0.0.
    n.belowDeviation = n.standard ? 0 : -percent(downwards);
    n.aboveDeviation = percent(upwards);
    n.nearer = n.standard ? 0 : exact::compare(downwards, upwards);
    return n;
}

Decimal nearestStandard(ESeries series, const Decimal& wanted) {
    const NearestValues n = nearestValues(series, wanted);
    // A tie falls to `above`: 1.05 in E24 is 0.05 from both 1.0 and 1.1, so 1.1 is taken. A
    // standard value also has `nearer` 0, but there both sides are equal.
    return n.nearer < 0 ? n.below : n.above;
}

}  // namespace ohm
