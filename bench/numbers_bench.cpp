// Number texts against the standard library's conversions on the same values:
// doubleToText and singleToText against std::to_chars in scientific form with
// the same number of digits, textToNumber against std::from_chars.
#include <benchmark/benchmark.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numbers/number_text.h"

namespace {

// Size of each value set. The single-precision benchmarks report their item counts from this
// constant rather than from the vector, so anySingles must hold exactly this many values.
constexpr std::size_t COUNT = 4096;

// Doubles of every magnitude (random bit patterns, denormals included).
const std::vector<double>& anyDoubles() {
    // Built on the first call and kept for the whole run, so benchmarks sharing this set convert
    // the same values in the same order. The fixed seed repeats the set from run to run.
    static const std::vector<double> values = [] {
        std::mt19937_64 random(1);
        std::vector<double> v;
        while (v.size() < COUNT) {
            const double d = std::bit_cast<double>(random());
            // A bit pattern with all exponent bits set, about 1 in 2048, is an infinity or a NaN
            // and has no digits to convert. It is drawn again, since the loop counts stored
            // values, not draws.
            if (std::isfinite(d)) v.push_back(d);
        }
        return v;
    }();
    return values;
}

// Doubles such as a calculator meets: a few digits, moderate exponents.
const std::vector<double>& ordinaryDoubles() {
    static const std::vector<double> values = [] {
        std::mt19937_64 random(2);
        std::uniform_real_distribution<double> mantissa(-1000, 1000);
        std::uniform_int_distribution<int> exponent(-12, 12);
        std::vector<double> v;
        for (std::size_t i = 0; i < COUNT; ++i) {
            // Scaling by a power of ten from -12 to 12 keeps magnitudes at or below about 1e15.
            const double d = mantissa(random) * std::pow(10.0, exponent(random));
            // Every fourth value, 1024 of the 4096, becomes a whole number. Small ones collapse to
            // zero: 500 scaled by 1e-12 rounds to 0.
            v.push_back(i % 4 == 0 ? std::round(d) : d);
        }
        return v;
    }();
    return values;
}

const std::vector<float>& anySingles() {
    static const std::vector<float> values = [] {
        std::mt19937 random(3);
        std::vector<float> v;
        while (v.size() < COUNT) {
            // The generator's result type may be wider than 32 bits, and bit_cast needs both sizes
            // equal, hence the narrowing first.
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (std::isfinite(f)) v.push_back(f);
        }
        return v;
    }();
    return values;
}

// The same doubles as texts both readers take: 16 digits, scientific form.
const std::vector<std::string>& scientificTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (double d : anyDoubles()) {
            char buf[32];
            // Precision 15 counts the digits after the point, so 1.5 becomes
            // 1.500000000000000e+00. The longest text, with a minus sign and a three-digit
            // exponent, takes 23 characters and fits the buffer. No terminator is written; the
            // returned pointer marks the end.
            const auto end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 15).ptr;
            t.emplace_back(buf, end);
        }
        return t;
    }();
    return texts;
}

const std::vector<std::string>& ordinaryTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        for (double d : ordinaryDoubles()) {
            char buf[32];
            const auto end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 15).ptr;
            t.emplace_back(buf, end);
        }
        return t;
    }();
    return texts;
}

// Each text is created and destroyed inside the timed loop, so any allocation it makes is part of
// the measured cost.
void runDoubleToText(benchmark::State& state, const std::vector<double>& values) {
    for (auto _ : state) {
        for (double d : values) {
            ohm::Text text = ohm::doubleToText(d);
            benchmark::DoNotOptimize(text.data());
        }
    }
    // One iteration is a pass over the whole set, so 10 iterations count as 40960 items and the
    // reported rate is per value.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void runDoubleToChars(benchmark::State& state, const std::vector<double>& values) {
    char buf[ohm::DOUBLE_TEXT_ROOM];
    for (auto _ : state) {
        for (double d : values) {
            benchmark::DoNotOptimize(ohm::doubleToChars(d, buf));
            // Only the length is consumed above. The clobber makes the compiler treat the
            // characters in the buffer as read, so their stores cannot be dropped.
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

void runToCharsDouble(benchmark::State& state, const std::vector<double>& values) {
    char buf[32];
    for (auto _ : state) {
        for (double d : values) {
            benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific, 15).ptr);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// The value set is an argument, so it is built before the timed loop is entered.
void BM_DoubleToText_Any(benchmark::State& s) { runDoubleToText(s, anyDoubles()); }
void BM_DoubleToChars_Any(benchmark::State& s) { runDoubleToChars(s, anyDoubles()); }
void BM_ToCharsScientific15_Any(benchmark::State& s) { runToCharsDouble(s, anyDoubles()); }
void BM_DoubleToText_Ordinary(benchmark::State& s) { runDoubleToText(s, ordinaryDoubles()); }
void BM_DoubleToChars_Ordinary(benchmark::State& s) { runDoubleToChars(s, ordinaryDoubles()); }
void BM_ToCharsScientific15_Ordinary(benchmark::State& s) { runToCharsDouble(s, ordinaryDoubles()); }

void BM_SingleToText(benchmark::State& state) {
    for (auto _ : state) {
        for (float f : anySingles()) {
            ohm::Text text = ohm::singleToText(f);
            benchmark::DoNotOptimize(text.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}

void BM_ToCharsScientific6_Single(benchmark::State& state) {
    char buf[32];
    for (auto _ : state) {
        for (float f : anySingles()) {
            // Precision 6 gives seven significant digits, one before the point and six after it.
            benchmark::DoNotOptimize(std::to_chars(buf, buf + sizeof buf, f, std::chars_format::scientific, 6).ptr);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(COUNT));
}

void runTextToNumber(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const auto& t : texts) benchmark::DoNotOptimize(ohm::textToNumber(t));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void runFromChars(benchmark::State& state, const std::vector<std::string>& texts) {
    for (auto _ : state) {
        for (const auto& t : texts) {
            double d;
            // The texts come from to_chars, so they have no leading space or plus sign, neither of
            // which from_chars accepts.
            std::from_chars(t.data(), t.data() + t.size(), d);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

void BM_TextToNumber_Any(benchmark::State& s) { runTextToNumber(s, scientificTexts()); }
void BM_FromChars_Any(benchmark::State& s) { runFromChars(s, scientificTexts()); }
void BM_TextToNumber_Ordinary(benchmark::State& s) { runTextToNumber(s, ordinaryTexts()); }
void BM_FromChars_Ordinary(benchmark::State& s) { runFromChars(s, ordinaryTexts()); }

}  // namespace

// No unit is set, so times appear in nanoseconds for a full pass: 409600 ns would mean 100 ns per
// value.
BENCHMARK(BM_DoubleToText_Any);
BENCHMARK(BM_DoubleToChars_Any);
BENCHMARK(BM_ToCharsScientific15_Any);
BENCHMARK(BM_DoubleToText_Ordinary);
BENCHMARK(BM_DoubleToChars_Ordinary);
BENCHMARK(BM_ToCharsScientific15_Ordinary);
BENCHMARK(BM_SingleToText);
BENCHMARK(BM_ToCharsScientific6_Single);
BENCHMARK(BM_TextToNumber_Any);
BENCHMARK(BM_FromChars_Any);
BENCHMARK(BM_TextToNumber_Ordinary);
BENCHMARK(BM_FromChars_Ordinary);
