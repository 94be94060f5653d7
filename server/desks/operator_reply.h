#pragma once
// What an operator's command answers: whether it did what was asked, and what it has to say
// (the list asked for, or why it did nothing).
#include <string>

struct Operator_Reply {
    bool ok = true;
    std::string text;
};

inline Operator_Reply Refusal(std::string why)
{
    return Operator_Reply{false, std::move(why)};
}
