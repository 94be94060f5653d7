/*
 * Turns the command line into the server's settings and writes the help text that describes them.
 * Parsing starts from defaults, lets the options given overwrite their fields, then tests what a
 * number range cannot express and stops at the first value that fails. The environment serves only
 * to place the default database, so --database overrides it. The caller reads the outcome to
 * decide between running, printing the help and reporting an error. Ranges and most defaults are
 * spelled out by hand in the help text, so a change to an option has to be made in both places.
 */
#include "server/server_options.h"

#include "core/option_parser.h"
#include "net/transport_wire.h"

#include <arpa/inet.h>
#include <cctype>

namespace {

// A variable that is unset and one set to nothing look the same to the caller. find is used
// because operator[] would insert the key and does not work on a const map.
std::string Lookup(const std::map<std::string, std::string>& environment, const std::string& key)
{
    auto found = environment.find(key);
    return found == environment.end() ? std::string() : found->second;
}

// World names go into log lines and into the notices between worlds.
bool Is_World_Name(const std::string& name)
{
    // The limit counts bytes. "main" and "eu-1" pass, while "my world" fails at the space.
    if (name.empty() || name.size() > 32)
        return false;
    for (const char c : name) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return false;
    }
    return true;
}

// Builds a fresh result, so none of the options read before the error reach the caller.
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
    // Tries XDG_DATA_HOME, then HOME, then falls back to a file in the working directory. With
    // only HOME=/home/game set, the result is /home/game/.local/share/zorva/zorva.db.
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
    // The outcome is set only for help and for errors. On success the caller gets the value the
    // struct starts with, so that default has to mean "run".
    Parsed_Options parsed;
    // A reference into the result, so what the parser stores through it is what gets returned.
    Server_Options& options = parsed.options;
    // These two defaults depend on the machine, so they are filled in here, and before Parse,
    // which would otherwise have its values overwritten.
    options.database_path = Default_Database_Path(environment);
    options.data_dir = default_data_dir;

    // Each line ties an option to its field. The text at the end of a number option repeats its
    // range in words, so the two must be changed together.
    Option_Parser parser;
    parser.Add_Number("--port", options.port, 0, 65535, "a number from 0 to 65535");
    parser.Add_Number("--evade-percent", options.evade_percent, 0, 100, "a number from 0 to 100");
    parser.Add_Number("--lease-seconds", options.lease_seconds, 1, 3600, "a number from 1 to 3600");
    parser.Add_Text("--address", options.address);
    parser.Add_Text("--database", options.database_path);
    parser.Add_Text("--data-dir", options.data_dir);
    parser.Add_Text("--client-version", options.client_version);
    parser.Add_Text("--patch-file", options.patch_file);
    parser.Add_Text("--motd", options.motd);
    parser.Add_Number("--login-deadline", options.login_deadline_s, 1, 3600, "a number of seconds from 1 to 3600");
    parser.Add_Number("--sessions-per-address", options.sessions_per_address, 1, 255, "a number from 1 to 255");
    // Of the 255 connections the help text speaks of, the upper bound of 254 leaves at least one
    // for a client that has not logged in yet; the default of 55 leaves 200.
    parser.Add_Number("--reserved-slots", options.reserved_slots, 0, 254, "a number from 0 to 254");
    parser.Add_Number("--connects-per-second", options.connects_per_second, 1, 1000, "a number from 1 to 1000");
    parser.Add_Number("--accounts-per-hour", options.accounts_per_hour, 0, 100000, "a number from 0 to 100000");
    parser.Add_Number("--all-accounts-per-hour", options.all_accounts_per_hour, 0, 1000000, "a number from 0 to 1000000");
    parser.Add_Number("--account-checks-per-hour", options.account_checks_per_hour, 1, 100000, "a number from 1 to 100000");
    parser.Add_Number("--password-checks-per-minute", options.password_checks_per_minute, 1, 100000,
                      "a number from 1 to 100000");
    parser.Add_Text("--trusted-address", options.trusted_address);
    parser.Add_Number("--moves-per-second", options.moves_per_second, 1, 1000, "a number from 1 to 1000");
    parser.Add_Number("--shots-per-second", options.shots_per_second, 1, 1000, "a number from 1 to 1000");
    parser.Add_Number("--chat-lines-per-second", options.chat_lines_per_second, 1, 1000, "a number from 1 to 1000");
    parser.Add_Number("--fan-out-per-second", options.fan_out_per_second, 1, 1000000, "a number from 1 to 1000000");
    parser.Add_Text("--world", options.world);
    parser.Add_Number("--max-players", options.max_players, 1, 254, "a number from 1 to 254");
    parser.Add_Text("--control-socket", options.control_socket);
    parser.Add_Text("--copy-store-to", options.copy_store_to);
    // The fields hold their final values only after this call, so every check on them has to come
    // below it.
    const Option_Parser::Result read = parser.Parse(args);
    // Returned before the checks below, so a value they would refuse does not stand in the way of
    // the help text.
    if (read.outcome == Option_Parser::Outcome::Show_Help) {
        parsed.outcome = Parsed_Options::Outcome::Show_Help;
        return parsed;
    }
    if (read.outcome == Option_Parser::Outcome::Error)
        return Failure(read.error);
    if (options.client_version.empty())
        return Failure("--client-version must not be empty");
    // The client reads these into buffers of 256 and 1024 bytes; a longer text would leave
    // bytes unread, which the client takes for a broken server.
    if (options.patch_file.size() > 255)
        return Failure("--patch-file must be at most 255 bytes");
    // 1023 bytes and a closing zero fill the client's 1024. The size is in bytes, not characters:
    // a letter outside ASCII takes two or more in UTF-8.
    if (options.motd.size() > 1023)
        return Failure("--motd must be at most 1023 bytes");
    in_addr trusted{};
    if (!options.trusted_address.empty() && inet_pton(AF_INET, options.trusted_address.c_str(), &trusted) != 1)
        return Failure("--trusted-address needs an IPv4 address such as 127.0.0.1, not '" + options.trusted_address + "'");
    // The default path is never empty, so only an explicitly empty --database ends up here.
    if (options.database_path.empty())
        return Failure("--database must not be empty");
    // Runs on the default name as well, so a changed default has to obey the same rule.
    if (!Is_World_Name(options.world))
        return Failure("--world needs 1 to 32 letters, digits, '-' or '_', not '" + options.world + "'");
    return parsed;
}

// Only the port and the client version are taken from constants. The other defaults are plain text
// and do not follow when a field's initial value changes.
std::string Server_Usage(const std::string& program)
{
    // Neighbouring literals are joined by the compiler, so a + is needed only around inserted
    // values. A new line of help needs its own \n, and its text should start in the same column as
    // the others.
    return "Usage: " + program + " [options]\n"
           "The ZORVA game server: accounts, characters and the shared world.\n"
           "\n"
           "  --port N             UDP port to listen on (default " + std::to_string(SERVER_PORT) + "; 0 picks a free one)\n"
           "  --address A          address to listen on (default 0.0.0.0, every interface)\n"
           "  --database FILE|URI  accounts and characters: a SQLite file\n"
           "                       (default $XDG_DATA_HOME/zorva/zorva.db,\n"
           "                        or ~/.local/share/zorva/zorva.db), or a PostgreSQL\n"
           "                       database shared by several worlds, as a URI:\n"
           "                       postgresql://USER@HOST/DATABASE (or postgres://...)\n"
           "  --world NAME         this server's world among those on one database\n"
           "                       (default main)\n"
           "  --lease-seconds N    a character stays on a world that stopped answering\n"
           "                       this long before another may take it (default 30)\n"
           "  --data-dir DIR       folder with the map files (cityA.map, buildingA.map, ...; default\n"
           "                       share/zorva-server/ of an installed server, else the source\n"
           "                       tree's data/)\n"
           "  --client-version V   the client version accepted (default " + std::string(CLIENT_VERSION) + ")\n"
           "  --patch-file NAME    file name sent to clients of another version\n"
           "                       (default zorva-patch.zip)\n"
           "  --motd TEXT          message of the day shown on entering the world\n"
           "  --evade-percent N    chance in percent that a hit is evaded (default 15)\n"
           "  --login-deadline S   seconds a connection may take to log in (default 600)\n"
           "  --sessions-per-address N  connections at once from one address (default 8)\n"
           "  --reserved-slots N   of the 255 connections, how many only players who logged\n"
           "                       in may hold (default 55)\n"
           "  --connects-per-second N  connection attempts a second from one address (default 5)\n"
           "  --accounts-per-hour N    accounts made an hour from one address (default 10)\n"
           "  --all-accounts-per-hour N  accounts made an hour from all addresses together\n"
           "                       (default 100)\n"
           "  --account-checks-per-hour N  password checks an hour on one account from\n"
           "                       addresses that failed somewhere and never logged in to\n"
           "                       it (default 30)\n"
           "  --password-checks-per-minute N  password checks a minute from one address,\n"
           "                       logins that succeed included (default 20)\n"
           "  --trusted-address A  an address held to none of the limits per address, nor to\n"
           "                       the reserved slots (bots on this machine; default none)\n"
           "  --moves-per-second N  move orders a second from one player (default 10)\n"
           "  --shots-per-second N  shots a second from one player (default 6)\n"
           "  --chat-lines-per-second N  chat lines a second from one player (default 3)\n"
           "  --fan-out-per-second N  messages to others one player's input may cause a\n"
           "                       second (default 2000)\n"
           "  --max-players N      players in the world at once, 1 to 254 (default 254)\n"
           "  --control-socket PATH  a Unix socket for zorva-server-ctl's commands (default none)\n"
           "  --copy-store-to FILE|URI  copy the accounts, characters and bans of --database into\n"
           "                       this empty store, and exit\n"

           "  --help               this text\n"
           "\n"
           "SIGINT or SIGTERM stops the server cleanly: every player is saved and disconnected.\n"
           "The operator's commands (zorva-server-ctl(6) lists them) are read on standard input, one\n"
           "a line, and on the control socket.\n";
}
