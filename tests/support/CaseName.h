#pragma once
// CaseName: names the cases of a parameterised suite after their own fields,
// so that test lists and failures read "Runs/SlideRunTest.X/ColumnUpOne"
// rather than ".../5". GoogleTest takes only letters, digits and underscores
// and refuses a name twice within one instantiation.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace Ostrel::Testing {

// ASCII letters and digits are kept; every other run of characters becomes one
// underscore: "listed by the store" -> "listed_by_the_store".
inline std::string SanitisedCaseName(std::string_view text) {
    std::string out;
    bool gap = false;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            if (gap && !out.empty()) out += '_';
            out += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return out.empty() ? "Case" : out;
}

// The name of case `index`, with the index appended when an earlier case of
// the same instantiation already took it. GoogleTest names an
// instantiation's cases in order from index 0, so index 0 starts afresh.
inline std::string UniqueCaseName(std::string name, std::size_t index) {
    static std::set<std::string> taken;
    if (index == 0) taken.clear();
    while (!taken.insert(name).second) name += "_" + std::to_string(index);
    return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P: `describe` gives a case's
// name from its fields (a member such as &Case::name, or a function of the
// case), which is then sanitised and made unique.
template <class Describe>
auto CaseNames(Describe describe) {
    return [describe](const auto& info) {
        return UniqueCaseName(SanitisedCaseName(std::invoke(describe, info.param)), info.index);
    };
}

} // namespace Ostrel::Testing
