#pragma once
// The standard value series of resistors and capacitors (IEC 60063) as their
// published tables, and the nearest standard values to a wanted one. The
// published values are not the rounded geometric series: E3 to E24 keep their
// historic values (2.7, 3.3, 4.7 ...) and E192 has 9.20 where the formula
// gives 9.19. Values are compared as exact decimals, never as binary
// fractions. Pure: no screen, no keys.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ohm {

enum class ESeries { E3, E6, E12, E24, E48, E96, E192 };
inline constexpr std::array<ESeries, 7> ALL_SERIES = {ESeries::E3,  ESeries::E6,  ESeries::E12, ESeries::E24,
                                                      ESeries::E48, ESeries::E96, ESeries::E192};

// "E3" ... "E192"; seriesNamed takes the name in either case.
std::string_view seriesName(ESeries series);
std::optional<ESeries> seriesNamed(std::string_view name);

// One decade of the series, from 1 up, in hundredths: 100 is 1.0, 470 is 4.7,
// 988 is 9.88. Its length is the series' number.
std::span<const std::int16_t> seriesDecade(ESeries series);

// A non-negative decimal number, digits x 10^exponent.
struct Decimal {
    std::int64_t digits = 0;
    int exponent = 0;
};

// The shortest decimal that reads back as `value` (positive or zero and
// finite), rounded further to at most `significant` digits.
Decimal decimalOf(double value, int significant = 17);
// The shortest decimal that reads back as the single `value`.
Decimal decimalOf(float value);
// The double nearest to the decimal.
double toDouble(const Decimal& value);
// -1, 0 or 1 as a is below, equal to or above b, exactly.
int compare(const Decimal& a, const Decimal& b);
// The value with SI prefixes, exactly: "3.9k", "470k", "1M", "2.2", "470m",
// "4.7u"; beyond pico and tera with an E exponent ("1E-15").
std::string engineeringText(const Decimal& value);

// The standard values next to a wanted value above 0: the largest one at or
// below it and the smallest one at or above it (both the value itself when
// it is standard), each with its deviation from the wanted value in percent
// of the wanted value.
struct NearestValues {
    Decimal below, above;
    double belowDeviation = 0, aboveDeviation = 0;  // (standard - wanted) * 100 / wanted
    bool standard = false;                          // the wanted value is itself in the series
    int nearer = 0;  // -1 below, 1 above, 0 both as near (or standard)
};
NearestValues nearestValues(ESeries series, const Decimal& wanted);
// The one standard value a part of the wanted value is taken as: the nearer
// of the two, the upper one when both are as near.
Decimal nearestStandard(ESeries series, const Decimal& wanted);

}  // namespace ohm
