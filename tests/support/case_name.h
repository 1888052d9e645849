#pragma once
// A readable test name from a case's description, for the name generator of
// a parameterised suite: letters and digits kept, every other run of
// characters one underscore ("Esc in a full field" -> "Esc_in_a_full_field").
#include <cctype>
#include <string>
#include <string_view>

namespace ohm::test {

inline std::string caseName(std::string_view description) {
    std::string name;
    for (const char c : description) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "unnamed" : name;
}

}  // namespace ohm::test
