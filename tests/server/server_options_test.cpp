/*
 * Checks how a server's command line and environment become its options. Each test hands
 * Parse_Server_Options an argument list, an environment map and a default data folder, then looks
 * at the outcome and at either the parsed values or the error text. The environment is passed in
 * as a map, so the machine's real variables are not consulted by the tests' own data.
 */
#include "server/server_options.h"

#include <gtest/gtest.h>

namespace {

using Outcome = Parsed_Options::Outcome;
const std::map<std::string, std::string> HOME_ONLY = {{"HOME", "/home/op"}};

TEST(Server_Options, DefaultsFollowTheUsersDataFolder)
{
    auto parsed = Parse_Server_Options({}, HOME_ONLY, "/srv/zorva/data");
    ASSERT_EQ(parsed.outcome, Outcome::Run);
    EXPECT_EQ(parsed.options.port, 50000);
    EXPECT_EQ(parsed.options.client_version, "0_488");
    EXPECT_EQ(parsed.options.database_path, "/home/op/.local/share/zorva/zorva.db");
    EXPECT_EQ(parsed.options.data_dir, "/srv/zorva/data");

    // XDG_DATA_HOME wins over HOME and replaces the whole /home/op/.local/share part; when it is
    // set but empty it counts as unset and HOME is used again.
    EXPECT_EQ(Default_Database_Path({{"HOME", "/home/op"}, {"XDG_DATA_HOME", "/xdg"}}), "/xdg/zorva/zorva.db");
    EXPECT_EQ(Default_Database_Path({{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}), "/h/.local/share/zorva/zorva.db");
}

TEST(Server_Options, EveryOptionInBothSpellings)
{
    // Mixes "--name value" with "--name=value" in one command line. The zeros for port, reserved
    // slots and accounts per hour must be accepted as values, and the data folder must come from
    // the option, as the default given is empty.
    auto parsed = Parse_Server_Options({"--port", "0", "--address=127.0.0.1", "--database", "/tmp/x.db",
                                        "--data-dir=maps", "--client-version", "0_489",
                                        "--patch-file=p.zip", "--motd", "Hello there", "--login-deadline=5",
                                        "--sessions-per-address", "2", "--reserved-slots=0",
                                        "--connects-per-second", "1", "--accounts-per-hour=0",
                                        "--trusted-address", "127.0.0.2", "--world=east-2",
                                        "--lease-seconds", "5"},
                                       HOME_ONLY, "");
    ASSERT_EQ(parsed.outcome, Outcome::Run) << parsed.error;
    const Server_Options& o = parsed.options;
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.address, "127.0.0.1");
    EXPECT_EQ(o.database_path, "/tmp/x.db");
    EXPECT_EQ(o.data_dir, "maps");
    EXPECT_EQ(o.client_version, "0_489");
    EXPECT_EQ(o.patch_file, "p.zip");
    EXPECT_EQ(o.motd, "Hello there");
    EXPECT_EQ(o.login_deadline_s, 5);
    EXPECT_EQ(o.sessions_per_address, 2);
    EXPECT_EQ(o.reserved_slots, 0);
    EXPECT_EQ(o.connects_per_second, 1);
    EXPECT_EQ(o.accounts_per_hour, 0);
    EXPECT_EQ(o.trusted_address, "127.0.0.2");
    EXPECT_EQ(o.world, "east-2");
    EXPECT_EQ(o.lease_seconds, 5);
}

TEST(Server_Options, HelpAndMistakes)
{
    // Help wins even after another valid option.
    EXPECT_EQ(Parse_Server_Options({"--port", "1", "--help"}, HOME_ONLY, "").outcome, Outcome::Show_Help);

    // Each row pairs a command line with text its error must contain: the option's name, the
    // refused value or the allowed range. Several rows sit just past an edge, such as 65536 when
    // the largest port is 65535, or 101 percent; "12ab" must be refused whole and not read as 12.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } mistakes[] = {
        {{"--prot", "1"}, "--prot"},
        {{"--port"}, "--port"},
        {{"--port", "65536"}, "65536"},
        {{"--port", "12ab"}, "12ab"},
        {{"--port="}, "--port"},
        {{"--client-version="}, "--client-version"},
        {{"stray"}, "stray"},
        {{"--patch-file", std::string(256, 'p')}, "--patch-file"},
        {{"--motd", std::string(1024, 'm')}, "--motd"},
        {{"--evade-percent", "101"}, "from 0 to 100"},
        {{"--login-deadline", "0"}, "--login-deadline"},
        {{"--sessions-per-address", "-1"}, "-1"},
        {{"--reserved-slots", "255"}, "--reserved-slots"},
        {{"--connects-per-second", "x"}, "'x'"},
        {{"--trusted-address", "localhost"}, "localhost"},
        {{"--world="}, "--world"},
        {{"--world", "two words"}, "two words"},
        {{"--world", "east\nwest"}, "--world"},
        {{"--world", std::string(33, 'w')}, "--world"},
        {{"--lease-seconds", "0"}, "--lease-seconds"},
        {{"--lease-seconds", "3601"}, "3601"},
    };
    for (const auto& m : mistakes) {
        // Names the failing row in the output, since the loop goes on after a failed EXPECT.
        SCOPED_TRACE(m.mentions);
        auto parsed = Parse_Server_Options(m.args, HOME_ONLY, "");
        EXPECT_EQ(parsed.outcome, Outcome::Error);
        EXPECT_NE(parsed.error.find(m.mentions), std::string::npos) << parsed.error;
    }
    EXPECT_NE(Server_Usage("zorva-server").find("--motd"), std::string::npos);
}

} // namespace
