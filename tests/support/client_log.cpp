/*
 * Cuts the log text into entries at blank lines and holds them against regular expressions. The
 * pattern builders escape literal text first, so punctuation in a path or message matches only
 * itself. The comparison goes position by position and, on failure, prints both lists in full.
 */
#include "tests/support/client_log.h"

#include "tests/support/test_window.h"

#include <algorithm>
#include <regex>
#include <sstream>

std::vector<std::string> Log_Entries()
{
    const std::string text = Read_Log_File();
    std::vector<std::string> entries;
    // "a\n\nb" gives "a" and "b". "a\n\n" gives only "a", because at then equals the size and the
    // loop ends without adding an empty entry.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\n\n", at);
        if (end == std::string::npos) {
            entries.push_back(text.substr(at));
            break;
        }
        entries.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return entries;
}

Log_Pattern Exactly(const std::string& text)
{
    // In the replacement, $& stands for the matched character, so "a.b" becomes "a\.b".
    static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
    return std::regex_replace(text, special, R"(\$&)");
}

Log_Pattern Loaded(const std::string& path)
{
    return Exactly(path + " was loaded in successfully!");
}

Log_Pattern Then_A_Number(const std::string& text)
{
    return Exactly(text) + "[0-9]+";
}

testing::AssertionResult Log_Is(const std::vector<std::string>& entries, const std::vector<Log_Pattern>& expected)
{
    // Starts at the shorter length: with 2 entries logged, 3 expected and both pairs matching,
    // entry 2 is reported.
    size_t first_difference = std::min(entries.size(), expected.size());
    for (size_t i = 0; i < std::min(entries.size(), expected.size()); ++i)
        if (!std::regex_match(entries[i], std::regex(expected[i]))) {
            first_difference = i;
            break;
        }
    if (first_difference == entries.size() && entries.size() == expected.size())
        return testing::AssertionSuccess();
    std::ostringstream said;
    said << "the log parts from the expected entries at entry " << first_difference << " (of " << entries.size()
         << " logged, " << expected.size() << " expected)\n";
    for (size_t i = 0; i < std::max(entries.size(), expected.size()); ++i)
        said << (i == first_difference ? "> " : "  ") << i << "\n    logged:   "
             << (i < entries.size() ? entries[i] : "(nothing)") << "\n    expected: "
             << (i < expected.size() ? expected[i] : "(nothing)") << "\n";
    return testing::AssertionFailure() << said.str();
}
