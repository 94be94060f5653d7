/*
 * Runs tables of names and account fields through the name rules, tracing each row so that a
 * failure names it. Character names get a yes or no; account fields get a message, empty when they
 * are accepted.
 */
#include "server/world/name_rules.h"

#include "server/store/store_records.h"

#include <gtest/gtest.h>

namespace {

TEST(Name_Rules, CharacterNames)
{
    // Lengths sit at the edges: 3 and 16 characters pass, 2 and 17 fail.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"abc", true},           {"Sixteen_chars_16", true}, {"A1_b2", true},
        {"ab", false},           {"Seventeen_chars17", false}, {"", false},
        {"has space", false},    {"dash-ed", false},         {"caf\xc3\xa9", false},
        {"semi;colon", false},   {"quote'", false},          {" Abc", false},
        {"Abc ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Is_Valid_Character_Name(c.name), c.valid);
    }
    // The explicit length carries the zero byte in; without it the string would end at "nul", a
    // valid length.
    EXPECT_FALSE(Is_Valid_Character_Name(std::string("nul\0x", 5)));
}

TEST(Name_Rules, AccountFields)
{
    const Account_Fields good{"player", "First", "Last", "me@example.org"};
    EXPECT_EQ(Account_Fields_Problem(good, "secret"), "");

    // The long rows are one character over the widest accepted values below: user and password 15
    // against 14, first name 18 against 17, e-mail 43 against 42.
    const struct {
        const char* what;
        Account_Fields fields;
        std::string password;
    } refused[] = {
        {"short user", {"ab", "", "", ""}, "secret"},
        {"long user", {"fifteen_chars_x", "", "", ""}, "secret"},
        {"control character", {"us\ter", "", "", ""}, "secret"},
        {"space before", {" player", "", "", ""}, "secret"},
        {"space after", {"player ", "", "", ""}, "secret"},
        {"only spaces", {"   ", "", "", ""}, "secret"},
        {"short password", {"player", "", "", ""}, "pw"},
        {"long password", {"player", "", "", ""}, "fifteen_chars_x"},
        {"long first name", {"player", std::string(18, 'f'), "", ""}, "secret"},
        {"long e-mail", {"player", "", "", std::string(43, 'e')}, "secret"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Which rule refused the row is not checked, only that the message is not empty and lacks
        // the password.
        const std::string problem = Account_Fields_Problem(c.fields, c.password);
        EXPECT_NE(problem, "");
        EXPECT_EQ(problem.find(c.password), std::string::npos); // never quotes the password
    }
    // The widest accepted values.
    const Account_Fields widest{std::string(14, 'u'), std::string(17, 'f'), std::string(17, 'l'),
                                std::string(42, 'e')};
    EXPECT_EQ(Account_Fields_Problem(widest, std::string(14, 'p')), "");
}

} // namespace
