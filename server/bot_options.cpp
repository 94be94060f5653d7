/*
 * Turns the bot program's command line into checked options and supplies its help text.
 * Parse_Bot_Options starts from the defaults, lets each argument overwrite one field, and checks
 * the prefix and password once all arguments are read. The first problem ends the parsing with a
 * message in the result, so callers must look at ok and help before using the options.
 */
#include "server/bot_options.h"

#include <charconv>
#include <map>

namespace {

// Accepts plain decimal digits from 0 to most, and leaves out untouched when it refuses.
bool Number(const std::string& text, uint32_t& out, uint32_t most)
{
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" is caught by comparing
    // end with the end of the text. A sign or leading space fails at once, and a number too big
    // for 32 bits sets error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > most)
        return false;
    out = value;
    return true;
}

} // namespace

Parsed_Bot_Options Parse_Bot_Options(const std::vector<std::string>& args, const std::string& default_data_dir)
{
    Parsed_Bot_Options parsed;
    Bot_Options& o = parsed.options;
    o.data_dir = default_data_dir;
    // Returns a copy of parsed, so a caller can return the failure in one statement.
    auto fail = [&](const std::string& why) {
        parsed.ok = false;
        parsed.error = why;
        return parsed;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        // Help wins over whatever follows it, but a mistake in an earlier argument is reported
        // first.
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            return parsed;
        }
        // Splits at the first equals sign: "--password=a=b" gives the value "a=b", and "--prefix="
        // gives an empty one.
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like: "--host --port" makes "--port"
            // the host. The extra step of i keeps it from being read as an option.
            value = args[++i];
        } else {
            return fail("option '" + name + "' needs a value");
        }
        uint32_t number = 0;
        // Each name maps to the field it fills and the largest value allowed. The pointers lead
        // into parsed, so a successful Number call stores straight into the options.
        const std::map<std::string, std::pair<uint32_t*, uint32_t>> numbers = {
            {"--seconds", {&o.seconds, 1u << 30}}, {"--walk-ms", {&o.walk_ms, 1u << 30}},
            {"--fire-ms", {&o.fire_ms, 1u << 30}}, {"--chat-ms", {&o.chat_ms, 1u << 30}},
        };
        if (name == "--host") {
            o.host = value;
        } else if (name == "--port") {
            if (!Number(value, number, 65535))
                return fail("--port needs a number from 0 to 65535");
            // The limit of 65535 just checked makes this narrowing lossless.
            o.port = uint16_t(number);
        } else if (name == "--count") {
            // Number has only an upper limit, so zero is refused separately.
            if (!Number(value, number, 255) || number == 0)
                return fail("--count needs a number from 1 to 255 (the server's player ids)");
            o.count = int(number);
        } else if (name == "--first") {
            if (!Number(value, number, 99999))
                return fail("--first needs a number from 0 to 99999");
            o.first = int(number);
        } else if (name == "--prefix") {
            o.prefix = value;
        } else if (name == "--password") {
            o.password = value;
        } else if (name == "--data-dir") {
            o.data_dir = value;
        } else if (auto found = numbers.find(name); found != numbers.end()) {
            if (!Number(value, *found->second.first, found->second.second))
                return fail(name + " needs a number of milliseconds (or seconds for --seconds)");
        } else {
            return fail("unknown option '" + name + "'");
        }
    }
    // Account names hold at most 14 characters and character names 16 letters, digits or
    // underscores; the number takes up to 5.
    if (o.prefix.empty() || o.prefix.size() > 9)
        return fail("--prefix needs 1 to 9 characters");
    // Checked after the loop, so only the last prefix given counts. The cast matters because
    // isalnum is undefined for negative values, which a plain char can hold.
    for (char c : o.prefix)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return fail("--prefix may hold only letters, digits and underscores");
    if (o.password.size() < 3 || o.password.size() > 14)
        return fail("--password needs 3 to 14 characters");
    return parsed;
}

std::string Bot_Usage(const std::string& program)
{
    // The defaults are written out as text here, so a default changed in the options must be
    // changed here as well.
    return "Usage: " + program + " [options]\n"
           "Headless ZORVA players: each creates its account and character if needed, enters the\n"
           "world, walks between random reachable points, fires at the nearest player now and then\n"
           "and says a line now and then.\n"
           "\n"
           "  --host H         server address (default 127.0.0.1)\n"
           "  --port N         server port (default 50000)\n"
           "  --count N        how many bots this process runs, 1 to 255 (default 1)\n"
           "  --prefix P       bot n plays account and character Pn (default bot)\n"
           "  --first N        the number of the first bot (default 1)\n"
           "  --password W     the bots' password (default botpass)\n"
           "  --data-dir DIR   folder with the map files (default the source tree's data/)\n"
           "  --seconds S      stop after S seconds (default 0: until Ctrl-C)\n"
           "  --walk-ms M      mean pause between walks (default 2000; 0 never walks)\n"
           "  --fire-ms M      mean pause between shots (default 3000; 0 never fires)\n"
           "  --chat-ms M      mean pause between lines said (default 20000; 0 never speaks)\n"
           "  --help           this text\n";
}
