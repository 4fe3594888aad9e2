/*
 * Tests the FiniteRange validator first on its own, called directly with text, and then attached
 * to an option of a CLI11 parser. Called directly, it returns an empty string for an accepted
 * value and the error message otherwise. The shortest function, tested here too, is what writes a
 * bound as text.
 */
#include <gtest/gtest.h>

#include "app/common/option_checks.h"

namespace {

struct Case {
    const char* input;
    bool accepted;
};

// Both limits count as inside. 1e400 is too large for a double, and 0x1p-4 is hexadecimal notation
// for 0.0625, which lies in the range.
TEST(FiniteRange, AcceptsOnlyFiniteNumbersInRange) {
    const Case cases[] = {
        {"0.02", true}, {"0.001", true}, {"0.1", true},  {"0.1000001", false}, {"0.0009", false},
        {"nan", false}, {"NaN", false},  {"inf", false}, {"-inf", false},      {"1e400", false},
        {"-1", false},  {"abc", false},  {"", false},    {"0x1p-4", true},
    };
    CLI::Validator check = options::FiniteRange(0.001, 0.1);
    for (const Case& c : cases) {
        // CLI11 validators take the text by non-const reference because they may rewrite it, so a
        // modifiable copy is needed.
        std::string input = c.input;
        EXPECT_EQ(check(input).empty(), c.accepted) << c.input;
    }
}

TEST(FiniteRange, SaysTheRangeInShortestFormAndEscapesTheInput) {
    CLI::Validator check = options::FiniteRange(0.0, 1e7);
    std::string input = "-1";
    EXPECT_EQ(check(input), "Value \"-1\" not in range 0 to 10000000");
    // The escape byte and the newline must come back as the visible texts \x1b and \x0a, so that
    // printing the message cannot send control codes to a terminal.
    std::string hostile = "\x1b[2Jnan\n";
    EXPECT_EQ(check(hostile), "Value \"\\x1b[2Jnan\\x0a\" is not a finite number");
    EXPECT_EQ(check.get_description(), "in 0 to 10000000");
}

TEST(FiniteRange, WritesBoundsOutInFullUnlessTheyAreHuge) {
    const std::pair<double, const char*> cases[] = {
        {0.02, "0.02"},  {0.0001, "0.0001"}, {86400.0, "86400"}, {1e7, "10000000"},
        {1e30, "1e+30"}, {1e-30, "1e-30"},   {-2.5, "-2.5"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(options::shortest(value), text);
}

TEST(FiniteRange, ParsesAnOptionEndToEnd) {
    CLI::App app;
    double seconds = 5.0;
    app.add_option("--seconds", seconds)->check(options::FiniteRange(0.0, 86400.0));
    // The arguments stand in reverse order, value first, as CLI11 expects of a vector. The refused
    // value must leave the variable at its earlier 5.0.
    EXPECT_THROW(app.parse(std::vector<std::string>{"nan", "--seconds"}), CLI::ValidationError);
    EXPECT_DOUBLE_EQ(seconds, 5.0);
    app.parse(std::vector<std::string>{"60", "--seconds"});
    EXPECT_DOUBLE_EQ(seconds, 60.0);
}

} // namespace
