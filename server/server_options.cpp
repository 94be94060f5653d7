#include "server/server_options.h"

#include <charconv>

namespace {

std::string Lookup(const std::map<std::string, std::string>& environment, const std::string& key)
{
    auto found = environment.find(key);
    return found == environment.end() ? std::string() : found->second;
}

bool Parse_Port(const std::string& text, uint16_t& port)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value > 65535)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

Parsed_Options Failure(const std::string& why)
{
    Parsed_Options parsed;
    parsed.outcome = Parsed_Options::Outcome::Error;
    parsed.error = why;
    return parsed;
}

} // namespace

std::string Default_Database_Path(const std::map<std::string, std::string>& environment)
{
    std::string base = Lookup(environment, "XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = Lookup(environment, "HOME");
        if (home.empty())
            return "zorva.db";
        base = home + "/.local/share";
    }
    return base + "/zorva/zorva.db";
}

Parsed_Options Parse_Server_Options(const std::vector<std::string>& args,
                                    const std::map<std::string, std::string>& environment,
                                    const std::string& default_data_dir)
{
    Parsed_Options parsed;
    Server_Options& options = parsed.options;
    options.database_path = Default_Database_Path(environment);
    options.data_dir = default_data_dir;

    const std::map<std::string, std::string*> text_options = {
        {"--address", &options.address},
        {"--database", &options.database_path},
        {"--data-dir", &options.data_dir},
        {"--client-version", &options.client_version},
        {"--patch-file", &options.patch_file},
        {"--motd", &options.motd},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        if (name == "--help" || name == "-h") {
            parsed.outcome = Parsed_Options::Outcome::Show_Help;
            return parsed;
        }
        std::string value;
        bool has_value = false;
        if (auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            has_value = true;
        }
        const bool known = name == "--port" || name == "--evade-percent" || text_options.count(name) != 0;
        if (!known)
            return Failure("unknown option '" + name + "'");
        if (!has_value) {
            if (i + 1 >= args.size())
                return Failure("option '" + name + "' needs a value");
            value = args[++i];
        }
        if (name == "--port") {
            if (!Parse_Port(value, options.port))
                return Failure("--port needs a number from 0 to 65535, not '" + value + "'");
        } else if (name == "--evade-percent") {
            uint16_t percent = 0;
            if (!Parse_Port(value, percent) || percent > 100)
                return Failure("--evade-percent needs a number from 0 to 100, not '" + value + "'");
            options.evade_percent = percent;
        } else {
            *text_options.at(name) = value;
        }
    }
    if (options.client_version.empty())
        return Failure("--client-version must not be empty");
    // The client reads these into buffers of 256 and 1024 bytes; a longer text would leave
    // bytes unread, which the client takes for a broken server.
    if (options.patch_file.size() > 255)
        return Failure("--patch-file must be at most 255 bytes");
    if (options.motd.size() > 1023)
        return Failure("--motd must be at most 1023 bytes");
    if (options.database_path.empty())
        return Failure("--database must not be empty");
    return parsed;
}

std::string Server_Usage(const std::string& program)
{
    return "Usage: " + program + " [options]\n"
           "The ZORVA game server: accounts, characters and the shared world.\n"
           "\n"
           "  --port N             UDP port to listen on (default 50000; 0 picks a free one)\n"
           "  --address A          address to listen on (default 0.0.0.0, every interface)\n"
           "  --database FILE      SQLite database of accounts and characters\n"
           "                       (default $XDG_DATA_HOME/zorva/zorva.db,\n"
           "                        or ~/.local/share/zorva/zorva.db)\n"
           "  --data-dir DIR       folder with the map files (cityA.map, buildingA.map, ...)\n"
           "  --client-version V   the client version accepted (default 0_488)\n"
           "  --patch-file NAME    file name sent to clients of another version\n"
           "                       (default zorva-patch.zip)\n"
           "  --motd TEXT          message of the day shown on entering the world\n"
           "  --evade-percent N    chance in percent that a hit is evaded (default 15)\n"
           "  --help               this text\n"
           "\n"
           "SIGINT or SIGTERM stops the server cleanly: every player is saved and disconnected.\n"
           "Commands on standard input, one a line: 'op NAME' and 'deop NAME' give and take the\n"
           "operator flag of a character; 'who' lists the players in the world.\n";
}
