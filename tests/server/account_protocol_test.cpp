/*
 * Plays whole exchanges of account messages between a client and a server in the same process and
 * checks the result codes and log lines that come back. Creation answers 0 when made and 1 when
 * refused; a login answers 0, 1 when refused, or 2 when the account is in use. Each test makes the
 * accounts it needs before logging in, since nothing else creates them.
 */
#include "tests/server/in_process_protocol.h"

#include <algorithm>

namespace {

using Account_Protocol = In_Process_Protocol;

TEST_P(Account_Protocol, CreationRefusesATakenNameWhateverTheCase)
{
    auto client = Connect();
    EXPECT_EQ(client->Create_Account("Traveller", "secret"), 0);
    EXPECT_EQ(client->Create_Account("Traveller", "other"), 1);
    // The name matches whatever its case, and the last login spells it a third way. That login
    // uses the first password, so it also shows that the refused creations with "other" changed
    // nothing.
    EXPECT_EQ(client->Create_Account("tRAVELLER", "other"), 1);
    EXPECT_EQ(client->Create_Account("ab", "secret"), 1);              // too short for the box
    EXPECT_EQ(client->Create_Account("fifteen_chars_x", "secret"), 1); // too long for the box
    EXPECT_EQ(client->Log_In("traveller", "secret"), 0);
}

TEST_P(Account_Protocol, LoginAnswersTheSameForAWrongPasswordAndAnUnknownName)
{
    auto client = Connect();
    ASSERT_EQ(client->Create_Account("keeper", "right"), 0);
    EXPECT_EQ(client->Log_In("keeper", "wrong"), 1);
    EXPECT_EQ(client->Log_In("nobody", "right"), 1);
    // Unlike names, passwords keep their case. This is the third failure, below the five that lock
    // an address, so the right password still gets in next.
    EXPECT_EQ(client->Log_In("keeper", "RIGHT"), 1);
    EXPECT_EQ(client->Log_In("keeper", "right"), 0);

    // The password never reaches the log, right or wrong.
    for (const auto& line : Lines()) {
        EXPECT_EQ(line.find("right"), std::string::npos) << line;
        EXPECT_EQ(line.find("wrong"), std::string::npos) << line;
    }
}

TEST_P(Account_Protocol, FailedLoginsFromOneAddressAreThrottled)
{
    auto client = Connect();
    ASSERT_EQ(client->Create_Account("target", "right"), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(client->Log_In("target", "guess" + std::to_string(i)), 1);
    // Locked: even the right password is refused now, from any connection of that address.
    EXPECT_EQ(client->Log_In("target", "right"), 1);
    // A lock and a wrong password both answer 1; only the log line below tells them apart.
    EXPECT_EQ(Connect()->Log_In("target", "right"), 1);
    EXPECT_TRUE(Wait_For_Line("refused unchecked: too many failed logins"));
}

TEST_P(Account_Protocol, ASecondLoginToAnAccountInUseGetsTwoUntilTheFirstLeaves)
{
    auto first = Connect();
    ASSERT_EQ(first->Create_Account("shared", "secret"), 0);
    ASSERT_EQ(first->Log_In("shared", "secret"), 0);

    auto second = Connect();
    EXPECT_EQ(second->Log_In("SHARED", "secret"), 2);
    EXPECT_EQ(second->Log_In("shared", "bad"), 1); // the password is checked first

    first->Leave();
    // The server handles the departure in its own time. Without this wait the next login could
    // still find the account in use and get 2.
    ASSERT_TRUE(Wait_For_Line("left"));
    EXPECT_EQ(second->Log_In("shared", "secret"), 0);
}

TEST_P(Account_Protocol, BackingOutOfTheCharacterScreensAndLoggingInAgainWorks)
{
    auto client = Connect();
    ASSERT_EQ(client->Create_Account("returner", "secret"), 0);
    ASSERT_EQ(client->Create_Account("other", "secret"), 0);
    ASSERT_EQ(client->Log_In("returner", "secret"), 0);
    // The connection stays open when the player backs out to the main menu.
    EXPECT_EQ(client->Log_In("other", "secret"), 0);
    EXPECT_TRUE(client->Character_Names().has_value());
    // The first account is free again.
    auto elsewhere = Connect();
    EXPECT_EQ(elsewhere->Log_In("returner", "secret"), 0);
}

TEST_P(Account_Protocol, AnOutdatedClientGetsThePatchNameInsteadOfAnyReply)
{
    Start({"--patch-file", "zorva-0_489.zip"});
    auto outdated = Connect("0_487");

    outdated->Send(Account_Request("latecomer", "secret"));
    auto answer = outdated->Next_As<To_Client::Static_Data>();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->file_name, "zorva-0_489.zip");

    // Sent raw, because the answer is Static_Data and not a login reply.
    outdated->Send(To_Server::Login_Request{"latecomer", "secret"});
    answer = outdated->Next_As<To_Client::Static_Data>();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->file_name, "zorva-0_489.zip");

    // Nothing was created on its behalf.
    auto current = Connect();
    // Refused with 1, then created with 0: the name was still free.
    EXPECT_EQ(current->Log_In("latecomer", "secret"), 1);
    EXPECT_EQ(current->Create_Account("latecomer", "secret"), 0);
}

ZORVA_ON_EVERY_BACKEND(Account_Protocol);

} // namespace
