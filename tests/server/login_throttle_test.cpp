/*
 * Drives the login throttle with times passed in as plain milliseconds, so pauses of 30 and 60
 * seconds are tested without waiting. An attempt is announced with Submitted and settled later by
 * Failed or Succeeded; until then it already weighs like a failure, unless Is_Locked is asked on
 * behalf of a trusted address. Failures count for the address and, when a name is given, for the
 * account too, and either can lock a login. Each test builds its own throttle, so no counts carry
 * over.
 */
#include "server/login_throttle.h"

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

TEST(Login_Throttle, LocksAfterFiveFailuresAndDoublesThePause)
{
    Login_Throttle throttle;
    uint64_t now = 1000;
    // Failures at 1000 to 1003, then the fifth at 1004: locked up to 31003 and free again at
    // 31004.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Fail(throttle, FROM_HOME, now++));
    EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, now));
    EXPECT_TRUE(Fail(throttle, FROM_HOME, now));
    EXPECT_TRUE(throttle.Is_Locked(FROM_HOME, now + 29'999));
    // Both attempts have an empty name, so this also shows that the empty name is not locked as if
    // it were an account.
    EXPECT_FALSE(throttle.Is_Locked({ELSEWHERE, ""}, now));
    EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, now + 30'000));

    // Five more failures lock it twice as long.
    now += 30'000;
    // The count starts afresh after a lock, but the length of the last pause is remembered: the
    // fifth failure at 31004 locks until 91004.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(Fail(throttle, FROM_HOME, now));
    EXPECT_TRUE(Fail(throttle, FROM_HOME, now));
    EXPECT_TRUE(throttle.Is_Locked(FROM_HOME, now + 59'999));
    EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, now + 60'000));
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
        // Had the four failures stayed on the address, this one would be the fifth and lock it.
        EXPECT_FALSE(Fail(throttle, FROM_HOME, 20));
        EXPECT_FALSE(throttle.Is_Locked(own, 20));
    }
    {
        SCOPED_TRACE("guesses at another account between logins to one's own");
        Login_Throttle guessed;
        int guesses = 0;
        // Each round adds one failure on victim and one success on own. The success takes back
        // nothing of victim's, so the fifth guess locks; the limit of 50 ends the loop should no
        // lock come.
        for (; !guessed.Is_Locked(victim, 100) && guesses < 50; ++guesses) {
            Fail(guessed, victim, 100);
            guessed.Submitted(own, 100);
            guessed.Succeeded(own);
        }
        EXPECT_EQ(guesses, 5);
        EXPECT_TRUE(guessed.Is_Locked(own, 100)); // the address is locked, whatever it logs in to
    }
}

TEST(Login_Throttle, ChecksInFlightCountAsFailuresUntilTheyAreKnown)
{
    Login_Throttle throttle;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, 0)) << i;
        throttle.Submitted(FROM_HOME, 0);
    }
    throttle.Submitted({HOME, "owner"}, 0);
    // Five are being checked: a sixth is refused before any answer.
    EXPECT_TRUE(throttle.Is_Locked(FROM_HOME, 0));
    // Success takes its attempt out of the count, from five back to four, which lifts the refusal
    // at once.
    throttle.Succeeded({HOME, "owner"});
    EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, 0));
    // The four fail: counted already, they lock nothing more until a fifth failure.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(throttle.Failed(FROM_HOME, 1)) << i;
    EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, 1));
    EXPECT_TRUE(Fail(throttle, FROM_HOME, 1));
    EXPECT_TRUE(throttle.Is_Locked(FROM_HOME, 29'000));
}

TEST(Login_Throttle, ATrustedAddressIsLockedByFinishedFailuresOnly)
{
    Login_Throttle throttle;
    // Twenty different names, so no account has more than one attempt and the address alone can
    // reach the limit.
    for (int i = 0; i < 20; ++i)
        throttle.Submitted({HOME, "bot" + std::to_string(i)}, 0);
    EXPECT_FALSE(throttle.Is_Locked(FROM_HOME, 0, true));
    EXPECT_TRUE(throttle.Is_Locked(FROM_HOME, 0));
    // Five of the twenty now finish as failures, which is enough to lock even when the address is
    // trusted.
    for (int i = 0; i < 5; ++i)
        throttle.Failed({HOME, "bot" + std::to_string(i)}, 1);
    EXPECT_TRUE(throttle.Is_Locked(FROM_HOME, 1, true));
}

TEST(Login_Throttle, GuessesAtOneAccountFromManyAddressesLockTheAccount)
{
    Login_Throttle throttle;
    // One failure per address keeps every address far from its own limit; the account gathers all
    // five. Address 6 has none and is still refused for victim.
    for (uint32_t address = 1; address <= 4; ++address)
        EXPECT_FALSE(Fail(throttle, {address, "victim"}, 0));
    EXPECT_TRUE(Fail(throttle, {5, "victim"}, 0));
    EXPECT_TRUE(throttle.Is_Locked({6, "victim"}, 1));
    EXPECT_FALSE(throttle.Is_Locked({6, "other"}, 1));
    EXPECT_FALSE(throttle.Is_Locked({6, "victim"}, 30'000));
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
    // Each login counts under an address and a name, so the bound is twice max_entries.
    EXPECT_LE(throttle.Tracked(), 200u);
    // The newest addresses are the ones still counted.
    for (int i = 0; i < 4; ++i)
        Fail(throttle, {999, ""}, 2000);
    EXPECT_TRUE(throttle.Is_Locked({999, ""}, 2000));
}

} // namespace
