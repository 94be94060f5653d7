#pragma once
// The client's log as a list of its entries, and a line-by-line comparison with the entries a
// test expects. Every entry of "LOG_FILE.txt" is its text followed by two line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

// The entries of "LOG_FILE.txt" in the working directory, in order, without their line ends (a
// last entry that lacks them is kept as it is).
std::vector<std::string> Log_Entries();

// An expected entry: a regular expression the whole entry must match.
using Log_Pattern = std::string;
// Exactly text.
Log_Pattern Exactly(const std::string& text);
// The line Load_Image writes once it has decoded path.
Log_Pattern Loaded(const std::string& path);
// text followed by a decimal number.
Log_Pattern Then_A_Number(const std::string& text);

// Success when entries and expected have the same length and each entry matches its pattern;
// otherwise says where they first part, with both lists.
testing::AssertionResult Log_Is(const std::vector<std::string>& entries, const std::vector<Log_Pattern>& expected);
