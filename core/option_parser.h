#pragma once
// Option_Parser: the command lines of zorva-server and zorva-bot, read one way. "--name value"
// and "--name=value" both work; "--help" or "-h" anywhere asks for the usage; the first mistake
// (an unknown option, a missing or wrong value) is the outcome, with a text that names it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class Option_Parser {
public:
    // Reads an option's value into its place; returns what is wrong with the value, or "".
    using Take = std::function<std::string(const std::string& value)>;

    void Add(const std::string& name, Take take);
    void Add_Text(const std::string& name, std::string& into);
    // A whole number from least to most; what says it for the error ("a number from 1 to 255").
    template <typename Number>
    void Add_Number(const std::string& name, Number& into, uint32_t least, uint32_t most, const std::string& what)
    {
        Add(name, [&into, name, least, most, what](const std::string& value) -> std::string {
            uint32_t number = 0;
            if (!Parse_Whole_Number(value, number) || number < least || number > most)
                return name + " needs " + what + ", not '" + value + "'";
            into = static_cast<Number>(number);
            return "";
        });
    }

    enum class Outcome { Run, Show_Help, Error };
    struct Result {
        Outcome outcome = Outcome::Run;
        std::string error; // for Outcome::Error
    };
    // The arguments after the program name.
    Result Parse(const std::vector<std::string>& args) const;

    // Decimal digits only, at most 2^32 - 1.
    static bool Parse_Whole_Number(const std::string& text, uint32_t& number);

private:
    std::map<std::string, Take> options;
};
