/*
 * Maps option names to handlers and runs them as Parse walks the arguments from left to right.
 * Values are stored as they are met, so those before a mistake or a help request have already been
 * written.
 */
#include "core/option_parser.h"

#include <charconv>

void Option_Parser::Add(const std::string& name, Take take)
{
    // Adding a name again replaces its handler.
    options[name] = std::move(take);
}

void Option_Parser::Add_Text(const std::string& name, std::string& into)
{
    // Holds a reference: into must outlive every Parse.
    Add(name, [&into](const std::string& value) {
        into = value;
        return std::string();
    });
}

bool Option_Parser::Parse_Whole_Number(const std::string& text, uint32_t& number)
{
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12x" stops at the x and fails, and 4294967296 is out of
    // range. On failure number stays untouched.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return false;
    number = value;
    return true;
}

Option_Parser::Result Option_Parser::Parse(const std::vector<std::string>& args) const
{
    Result result;
    auto fail = [&result](const std::string& why) {
        result.outcome = Outcome::Error;
        result.error = why;
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--help" || name == "-h") {
            result.outcome = Outcome::Show_Help;
            return result;
        }
        std::string value;
        bool has_value = false;
        // The first '=' splits, so "--a=b=c" gives "--a" and "b=c"; "--a=" gives an empty value
        // that still counts as given.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            has_value = true;
        }
        const auto option = options.find(name);
        if (option == options.end())
            return fail("unknown option '" + name + "'");
        if (!has_value) {
            if (i + 1 >= args.size())
                return fail("option '" + name + "' needs a value");
            // Skips the value, so even "--help" here is a value.
            value = args[++i];
        }
        if (const std::string wrong = option->second(value); !wrong.empty())
            return fail(wrong);
    }
    return result;
}
