#include "server/world/warning_limit.h"

#include <gtest/gtest.h>

namespace {

// Every connection from one address shares one allowance: a burst, then one line a pause; what is
// held back is told once a minute, as a count.
TEST(Warning_Limit, ConnectionsFromOneAddressShareItsLinesAndTheHeldBackAreToldOnceAMinute)
{
    Log_Allowances allowances({3, 1000, 60'000, 100});
    uint32_t now = 0xFFFFFF00u; // the game clock wraps
    Warning_Limit first(allowances.For("10.0.0.7", now)), second(allowances.For("10.0.0.7", now));
    Warning_Limit elsewhere(allowances.For("10.0.0.8", now));
    EXPECT_EQ(first.Admit("bad move", now), "bad move");
    EXPECT_TRUE(second.Admit("connected", now).has_value());
    EXPECT_TRUE(first.Admit("bad move", now).has_value());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Warning_Limit(allowances.For("10.0.0.7", now)).Admit("connected", now + 10).has_value()) << i;
    EXPECT_TRUE(elsewhere.Admit("connected", now).has_value());

    now += 1000; // one line back
    EXPECT_TRUE(second.Admit("bad shot", now).has_value());
    EXPECT_FALSE(first.Admit("bad shot", now).has_value());
    EXPECT_TRUE(allowances.Summaries(now + 50'000).empty()); // not a minute since the first held back
    const std::vector<std::string> summaries = allowances.Summaries(now + 60'000);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].rfind("held back 6 log lines about 10.0.0.7 (", 0), 0u) << summaries[0];
    EXPECT_TRUE(allowances.Summaries(now + 200'000).empty()); // told once

    // Quiet for long, the burst is whole again, and no more.
    now += 200'000;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(first.Admit("again", now).has_value()) << i;
    EXPECT_FALSE(second.Admit("again", now).has_value());
}

// Once logged in, a connection's lines count against its account's share too, whatever address
// they come from; so do the lines about logins that name the account.
TEST(Warning_Limit, ALineGoesOutOnlyWithRoomInEveryShareItCountsAgainst)
{
    Log_Allowances allowances({2, 1000, 60'000, 100});
    const std::shared_ptr<Log_Share> account = allowances.For("account 'bob'", 0);
    Warning_Limit home(allowances.For("10.0.0.1", 0)), away(allowances.For("10.0.0.2", 0));
    home.Set_Account(account);
    EXPECT_TRUE(home.Admit("logged in", 0).has_value());
    EXPECT_TRUE(away.Admit("failed login as 'bob'", 0, account.get()).has_value());
    EXPECT_FALSE(away.Admit("failed login as 'bob'", 0, account.get()).has_value()); // the account's share is used up
    EXPECT_TRUE(away.Admit("connected", 0).has_value());                             // the address's is not
    EXPECT_FALSE(home.Admit("entered the world", 0).has_value());
    home.Set_Account(nullptr);
    EXPECT_TRUE(home.Admit("left", 0).has_value());
    const std::vector<std::string> summaries = allowances.Summaries(60'000);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_NE(summaries[0].find("2 log lines about account 'bob'"), std::string::npos) << summaries[0];
    EXPECT_TRUE(Warning_Limit().Admit("trusted", 0).has_value()); // without shares, no limit
}

TEST(Warning_Limit, TheTableStaysBoundedButKeepsTheSharesConnectionsHold)
{
    Log_Allowances allowances({2, 1000, 60'000, 10});
    const std::shared_ptr<Log_Share> held = allowances.For("10.0.0.1", 0);
    Warning_Limit(held).Admit("one", 0);
    Warning_Limit(held).Admit("two", 0);
    for (int i = 0; i < 100; ++i)
        allowances.For("10.1.0." + std::to_string(i), 1'000'000);
    EXPECT_LE(allowances.Tracked(), 10u);
    // The held share is still the address's: its lines are still used up.
    EXPECT_FALSE(Warning_Limit(allowances.For("10.0.0.1", 0)).Admit("three", 0).has_value());
}

} // namespace
