#include "server/desks/login_throttle.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t HOME = 0x7f000001, ELSEWHERE = 0x0a000001;

// One login that was checked and failed.
bool Fail(Login_Throttle& throttle, const Login_Attempt& attempt, uint64_t now)
{
    throttle.Submitted(attempt, now);
    // True comes from the failure that brings the lock on: in the first test the fifth, not the
    // four before it.
    return throttle.Failed(attempt, now);
}

const Login_Attempt FROM_HOME{HOME, ""}; // unknown names count for the address alone

bool Is_Locked(const Login_Throttle& throttle, const Login_Attempt& attempt, uint64_t now, bool trusted = false)
{
    return throttle.Judge(attempt, now, trusted).outcome != Login_Verdict::Outcome::Check;
}

TEST(Login_Throttle, LocksAfterFiveFailuresAndDoublesThePause)
{
    Login_Throttle throttle;
    uint64_t now = 1000;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Fail(throttle, FROM_HOME, now++));
    EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, now));
    EXPECT_TRUE(Fail(throttle, FROM_HOME, now));
    EXPECT_TRUE(Is_Locked(throttle, FROM_HOME, now + 29'999));
    EXPECT_FALSE(Is_Locked(throttle, {ELSEWHERE, ""}, now));
    EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, now + 30'000));

    // Five more failures lock it twice as long.
    now += 30'000;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Fail(throttle, FROM_HOME, now));
    EXPECT_TRUE(Fail(throttle, FROM_HOME, now));
    EXPECT_TRUE(Is_Locked(throttle, FROM_HOME, now + 59'999));
    EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, now + 60'000));
}

TEST(Login_Throttle, ASuccessTakesBackTheAddresssFailuresOnThatAccountOnly)
{
    Login_Throttle throttle;
    const Login_Attempt own{HOME, "owner"}, victim{HOME, "victim"};
    {
        SCOPED_TRACE("the owner's own typing");
        for (int i = 0; i < 4; ++i)
            Fail(throttle, own, 10);
        throttle.Submitted(own, 20);
        throttle.Succeeded(own);
        EXPECT_FALSE(Fail(throttle, FROM_HOME, 20));
        EXPECT_FALSE(Is_Locked(throttle, own, 20));
    }
    {
        SCOPED_TRACE("guesses at another account between logins to one's own");
        Login_Throttle guessed;
        int guesses = 0;
        for (; !Is_Locked(guessed, victim, 100) && guesses < 50; ++guesses) {
            Fail(guessed, victim, 100);
            guessed.Submitted(own, 100);
            guessed.Succeeded(own);
        }
        EXPECT_EQ(guesses, 5);
        EXPECT_TRUE(Is_Locked(guessed, own, 100)); // the address is locked, whatever it logs in to
    }
}

TEST(Login_Throttle, ChecksInFlightCountAsFailuresUntilTheyAreKnown)
{
    Login_Throttle throttle;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, 0)) << i;
        throttle.Submitted(FROM_HOME, 0);
    }
    throttle.Submitted({HOME, "owner"}, 0);
    // Five are being checked: a sixth is refused before any answer.
    EXPECT_TRUE(Is_Locked(throttle, FROM_HOME, 0));
    throttle.Succeeded({HOME, "owner"});
    EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, 0));
    // The four fail: counted already, they lock nothing more until a fifth failure.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(throttle.Failed(FROM_HOME, 1)) << i;
    EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, 1));
    EXPECT_TRUE(Fail(throttle, FROM_HOME, 1));
    EXPECT_TRUE(Is_Locked(throttle, FROM_HOME, 29'000));
}

TEST(Login_Throttle, ATrustedAddressIsLockedByFinishedFailuresOnly)
{
    Login_Throttle throttle;
    for (int i = 0; i < 20; ++i)
        throttle.Submitted({HOME, "bot" + std::to_string(i)}, 0);
    EXPECT_FALSE(Is_Locked(throttle, FROM_HOME, 0, true));
    EXPECT_TRUE(Is_Locked(throttle, FROM_HOME, 0));
    for (int i = 0; i < 5; ++i)
        throttle.Failed({HOME, "bot" + std::to_string(i)}, 1);
    EXPECT_TRUE(Is_Locked(throttle, FROM_HOME, 1, true));
}

// Guesses at one account from many addresses never lock it: they slow the answers to strangers,
// and bound the checks of those that have failed; the owner gets in either way.
TEST(Login_Throttle, GuessesFromManyAddressesSlowAnAccountButNeverShutItsOwnerOut)
{
    Login_Throttle_Limits limits;
    limits.checks_per_account_hour = 12;
    Login_Throttle throttle(limits);
    const struct {
        int failures; // on the account, from others
        uint32_t delay_ms;
    } delays[] = {{0, 0}, {4, 0}, {5, 250}, {9, 250}, {10, 500}, {20, 2000}, {25, 3000}, {100, 3000}};
    int failed = 0;
    for (const auto& d : delays) {
        SCOPED_TRACE(d.failures);
        // Each guesser fails once, from an address of its own.
        for (; failed < d.failures; ++failed)
            Fail(throttle, {uint32_t(1000 + failed), "victim"}, 0);
        const Login_Verdict stranger = throttle.Judge({ELSEWHERE, "victim"}, 0);
        EXPECT_EQ(stranger.outcome, Login_Verdict::Outcome::Check);
        EXPECT_EQ(stranger.delay_ms, d.delay_ms);
        EXPECT_EQ(throttle.Judge({HOME, "victim", true}, 0).delay_ms, 0u); // vouched
        EXPECT_EQ(throttle.Judge({ELSEWHERE, "other"}, 0).delay_ms, 0u);
    }
    // A hundred checks this hour: addresses that have failed are refused, unless vouched; one
    // that has failed nowhere still gets its check.
    const Login_Attempt guesser{1000, "victim"};
    EXPECT_EQ(throttle.Judge(guesser, 0).outcome, Login_Verdict::Outcome::Account_Guarded);
    EXPECT_EQ(throttle.Judge({1000, "victim", true}, 0).outcome, Login_Verdict::Outcome::Check);
    EXPECT_EQ(throttle.Judge({ELSEWHERE, "victim"}, 0).outcome, Login_Verdict::Outcome::Check);
    EXPECT_EQ(throttle.Judge({1000, "other"}, 0).outcome, Login_Verdict::Outcome::Check);
    // The hour's checks come back evenly: one of twelve after five minutes.
    EXPECT_EQ(throttle.Judge(guesser, 5 * 60'000).outcome, Login_Verdict::Outcome::Check);
}

// Checks from a vouched address never use up the account's checks for strangers.
TEST(Login_Throttle, VouchedChecksLeaveTheAccountsHourAlone)
{
    Login_Throttle_Limits limits;
    limits.checks_per_account_hour = 2;
    Login_Throttle throttle(limits);
    const Login_Attempt owner{HOME, "owner", true};
    for (int i = 0; i < 10; ++i) {
        throttle.Submitted(owner, 0);
        throttle.Succeeded(owner);
    }
    Fail(throttle, {ELSEWHERE, "nobody"}, 0); // the stranger has failed somewhere
    EXPECT_EQ(throttle.Judge({ELSEWHERE, "owner"}, 0).outcome, Login_Verdict::Outcome::Check);
}

TEST(Login_Throttle, OldFailuresAreForgotten)
{
    Login_Throttle_Limits limits;
    limits.forget_after_ms = 1000;
    Login_Throttle throttle(limits);
    for (int i = 0; i < 4; ++i)
        Fail(throttle, FROM_HOME, 0);
    // Exactly forget_after_ms later the four are gone; otherwise this would be the fifth and
    // return true.
    EXPECT_FALSE(Fail(throttle, FROM_HOME, 1000)); // counts as the first again
}

TEST(Login_Throttle, TheTableStaysBounded)
{
    Login_Throttle_Limits limits;
    limits.max_entries = 100;
    Login_Throttle throttle(limits);
    for (uint32_t address = 0; address < 1000; ++address)
        Fail(throttle, {address, "name" + std::to_string(address)}, 5 + address);
    EXPECT_LE(throttle.Tracked(), 200u);
    // The newest addresses are the ones still counted.
    for (int i = 0; i < 4; ++i)
        Fail(throttle, {999, ""}, 2000);
    EXPECT_TRUE(Is_Locked(throttle, {999, ""}, 2000));
}

} // namespace
