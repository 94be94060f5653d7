// zorva-bot's command line, read by the same parser as the server's.
#include "bot/bot_options.h"

#include <gtest/gtest.h>

namespace {

TEST(Bot_Options, DefaultsAndBothSpellings)
{
    // With no arguments, the second parameter is what ends up in data_dir. The call below passes
    // "" there and gives --data-dir itself.
    const Parsed_Bot_Options defaults = Parse_Bot_Options({}, "/data");
    ASSERT_TRUE(defaults.ok) << defaults.error;
    EXPECT_EQ(defaults.options.port, 50000);
    EXPECT_EQ(defaults.options.data_dir, "/data");
    EXPECT_EQ(defaults.options.count, 1);
    EXPECT_EQ(defaults.options.connects_per_second, 4u); // under the server's default of 5

    // The list mixes "--name=value" with "--name value", so both spellings are read in one call.
    // Zero is a valid value for the port, --first, --walk-ms and --connects-per-second, while the
    // next test has it refused for --count.
    const Parsed_Bot_Options parsed = Parse_Bot_Options(
        {"--host=10.0.0.2", "--bind", "127.0.0.7", "--port", "0", "--count=20", "--first", "0", "--prefix", "load_",
         "--seconds=60", "--walk-ms", "0", "--fire-ms=10", "--chat-ms", "5", "--click-ms=111", "--password", "secret",
         "--data-dir=maps", "--connects-per-second=0"},
        "");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const Bot_Options& o = parsed.options;
    EXPECT_EQ(o.host, "10.0.0.2");
    EXPECT_EQ(o.local_address, "127.0.0.7");
    EXPECT_EQ(o.port, 0);
    EXPECT_EQ(o.count, 20);
    EXPECT_EQ(o.first, 0);
    EXPECT_EQ(o.prefix, "load_");
    EXPECT_EQ(o.seconds, 60u);
    EXPECT_EQ(o.walk_ms, 0u);
    EXPECT_EQ(o.fire_ms, 10u);
    EXPECT_EQ(o.chat_ms, 5u);
    EXPECT_EQ(o.click_ms, 111u);
    EXPECT_EQ(o.password, "secret");
    EXPECT_EQ(o.data_dir, "maps");
    EXPECT_EQ(o.connects_per_second, 0u);
}

TEST(Bot_Options, HelpAndMistakes)
{
    // Help is recognised even after a complete, valid option, not just as the first argument.
    EXPECT_TRUE(Parse_Bot_Options({"--count", "2", "-h"}, "").help);
    // Each row holds arguments that must be refused and a piece of text the error must contain,
    // either the option's name or the bad value. Several sit on a limit: 0 and 256 for --count,
    // 65536 for the port, ten characters for the prefix.
    const struct {
        std::vector<std::string> args;
        const char* mentions;
    } mistakes[] = {
        {{"--cuont", "2"}, "--cuont"},
        {{"--count"}, "--count"},
        {{"--count", "0"}, "--count"},
        {{"--count", "256"}, "256"},
        {{"--port", "65536"}, "65536"},
        {{"--walk-ms", "-1"}, "-1"},
        {{"--first=x"}, "--first"},
        {{"--prefix", "a-b"}, "--prefix"},
        {{"--prefix", "ten_chars_"}, "--prefix"},
        {{"--password", "ab"}, "--password"},
        {{"stray"}, "stray"},
    };
    for (const auto& m : mistakes) {
        SCOPED_TRACE(m.mentions);
        const Parsed_Bot_Options parsed = Parse_Bot_Options(m.args, "");
        EXPECT_FALSE(parsed.ok);
        EXPECT_NE(parsed.error.find(m.mentions), std::string::npos) << parsed.error;
    }
}

} // namespace
