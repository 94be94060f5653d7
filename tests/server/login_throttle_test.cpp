#include "server/login_throttle.h"

#include <gtest/gtest.h>

namespace {

constexpr uint32_t HOME = 0x7f000001, ELSEWHERE = 0x0a000001;

TEST(Login_Throttle, LocksAfterFiveFailuresAndDoublesThePause)
{
    Login_Throttle throttle;
    uint64_t now = 1000;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(throttle.Record_Failure(HOME, now++));
    EXPECT_FALSE(throttle.Is_Locked(HOME, now));
    EXPECT_TRUE(throttle.Record_Failure(HOME, now));
    EXPECT_TRUE(throttle.Is_Locked(HOME, now + 29'999));
    EXPECT_FALSE(throttle.Is_Locked(ELSEWHERE, now));
    EXPECT_FALSE(throttle.Is_Locked(HOME, now + 30'000));

    // Five more failures lock it twice as long.
    now += 30'000;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(throttle.Record_Failure(HOME, now));
    EXPECT_TRUE(throttle.Record_Failure(HOME, now));
    EXPECT_TRUE(throttle.Is_Locked(HOME, now + 59'999));
    EXPECT_FALSE(throttle.Is_Locked(HOME, now + 60'000));
}

TEST(Login_Throttle, ASuccessStartsTheAddressAfresh)
{
    Login_Throttle throttle;
    for (int i = 0; i < 4; ++i)
        throttle.Record_Failure(HOME, 10);
    throttle.Record_Success(HOME);
    EXPECT_FALSE(throttle.Record_Failure(HOME, 20));
    EXPECT_FALSE(throttle.Is_Locked(HOME, 20));
}

TEST(Login_Throttle, OldFailuresAreForgotten)
{
    Login_Throttle_Limits limits;
    limits.forget_after_ms = 1000;
    Login_Throttle throttle(limits);
    for (int i = 0; i < 4; ++i)
        throttle.Record_Failure(HOME, 0);
    EXPECT_FALSE(throttle.Record_Failure(HOME, 1000)); // counts as the first again
}

TEST(Login_Throttle, TheTableStaysBounded)
{
    Login_Throttle_Limits limits;
    limits.max_addresses = 100;
    Login_Throttle throttle(limits);
    for (uint32_t address = 0; address < 1000; ++address)
        throttle.Record_Failure(address, 5 + address);
    EXPECT_LE(throttle.Tracked(), 100u);
    // The newest addresses are the ones still counted.
    for (int i = 0; i < 4; ++i)
        throttle.Record_Failure(999, 2000);
    EXPECT_TRUE(throttle.Is_Locked(999, 2000));
}

} // namespace
