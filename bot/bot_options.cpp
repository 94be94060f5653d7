/*
 * Turns the command line into the settings of a bot run and holds the matching help text. The
 * parser writes each value straight into the options, whose defaults stay where an argument is
 * absent; the checks that a number range cannot express follow once parsing has succeeded. The
 * first problem found ends the work with a message for the caller to print.
 */
#include "bot/bot_options.h"

#include "core/option_parser.h"

#include <cctype>

// The caller looks at help first, then at ok; the options are meant for use only when neither ends
// the run.
Parsed_Bot_Options Parse_Bot_Options(const std::vector<std::string>& args, const std::string& default_data_dir)
{
    Parsed_Bot_Options parsed;
    Bot_Options& o = parsed.options;
    // Set before parsing, so that --data-dir replaces it.
    o.data_dir = default_data_dir;
    // Records the reason and returns the whole result, so that a check can leave in one statement.
    auto fail = [&](const std::string& why) {
        parsed.ok = false;
        parsed.error = why;
        return parsed;
    };
    // For the pauses this keeps the bots' clock comparisons valid: a pause can reach one and a
    // half times its mean, here 1610612736 ms, which is still below the 2147483648 where a signed
    // 32-bit difference changes sign.
    constexpr uint32_t LONGEST = 1u << 30;
    Option_Parser parser;
    parser.Add_Text("--host", o.host);
    parser.Add_Text("--bind", o.local_address);
    parser.Add_Number("--port", o.port, 0, 65535, "a number from 0 to 65535");
    parser.Add_Number("--count", o.count, 1, 255, "a number from 1 to 255 (the server's player ids)");
    parser.Add_Number("--first", o.first, 0, 99999, "a number from 0 to 99999");
    parser.Add_Text("--prefix", o.prefix);
    parser.Add_Text("--password", o.password);
    parser.Add_Text("--data-dir", o.data_dir);
    parser.Add_Number("--seconds", o.seconds, 0, LONGEST, "a number of seconds");
    parser.Add_Number("--walk-ms", o.walk_ms, 0, LONGEST, "a number of milliseconds");
    parser.Add_Number("--fire-ms", o.fire_ms, 0, LONGEST, "a number of milliseconds");
    parser.Add_Number("--chat-ms", o.chat_ms, 0, LONGEST, "a number of milliseconds");
    parser.Add_Number("--click-ms", o.click_ms, 0, LONGEST, "a number of milliseconds");
    // The pacer works in whole milliseconds, so 1000 a second, 1 ms apart, is the fastest it can
    // space; 0 turns pacing off.
    parser.Add_Number("--connects-per-second", o.connects_per_second, 0, 1000, "a number from 0 to 1000");
    const Option_Parser::Result read = parser.Parse(args);
    // Help is answered before the checks below, so it works whatever the other values are.
    if (read.outcome == Option_Parser::Outcome::Show_Help) {
        parsed.help = true;
        return parsed;
    }
    if (read.outcome == Option_Parser::Outcome::Error)
        return fail(read.error);
    // Account names hold at most 14 characters and character names 16 letters, digits or
    // underscores; the number takes up to 5.
    if (o.prefix.empty() || o.prefix.size() > 9)
        return fail("--prefix needs 1 to 9 characters");
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    for (char c : o.prefix)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return fail("--prefix may hold only letters, digits and underscores");
    // Checked here so that a bad length is reported once, before any bot connects.
    if (o.password.size() < 3 || o.password.size() > 14)
        return fail("--password needs 3 to 14 characters");
    return parsed;
}

// Apart from the port, the defaults and ranges are written out by hand, so a change to an option's
// default or limits has to be repeated in this text.
std::string Bot_Usage(const std::string& program)
{
    return "Usage: " + program + " [options]\n"
           "Headless ZORVA players: each creates its account and character if needed, enters the\n"
           "world, walks between random reachable points, fires at the nearest player now and then\n"
           "and says a line now and then.\n"
           "\n"
           "  --host H         server address (default 127.0.0.1)\n"
           "  --port N         server port (default " + std::to_string(SERVER_PORT) + ")\n"
           "  --bind A         the bots' own address (default any; a free port on it)\n"
           "  --count N        how many bots this process runs, 1 to 255 (default 1)\n"
           "  --prefix P       bot n plays account and character Pn (default bot)\n"
           "  --first N        the number of the first bot (default 1)\n"
           "  --password W     the bots' password (default botpass)\n"
           "  --data-dir DIR   folder with the map files (default share/zorva-server/ of an\n"
           "                   installed bot, else the source tree's data/)\n"
           "  --seconds S      stop after S seconds (default 0: until Ctrl-C)\n"
           "  --walk-ms M      mean pause between walks (default 2000; 0 never walks)\n"
           "  --fire-ms M      mean pause between shots (default 3000; 0 never fires)\n"
           "  --chat-ms M      mean pause between lines said (default 20000; 0 never speaks)\n"
           "  --click-ms M     mean pause between new orders given while walking, as a person\n"
           "                   clicking ahead (default 0: a walk is ended before the next)\n"
           "  --connects-per-second N  connections the bots start a second, together\n"
           "                   (default 4, under the server's limit of 5 from one address;\n"
           "                   0 unpaced)\n"
           "  --help           this text\n";
}
