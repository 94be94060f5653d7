#include "server/store/password_queue.h"

#include <gtest/gtest.h>

namespace {

Password_Job Job(uint32_t address, uint64_t session)
{
    Password_Job job;
    job.address = address;
    job.session = session;
    job.password = "secret";
    job.kind = Password_Job::Kind::Verify;
    return job;
}

// Sessions in the order Next hands their jobs out, each marked done at once.
std::vector<uint64_t> Drain(Password_Queue& queue)
{
    std::vector<uint64_t> order;
    while (auto job = queue.Next()) {
        order.push_back(job->session);
        queue.Done(job->address);
    }
    return order;
}

TEST(Password_Queue, AddressesTakeTurnsSoOneWithManyWaitingDelaysAnotherByOneCheck)
{
    Password_Queue queue;
    for (uint64_t session = 1; session <= 5; ++session)
        queue.Add(Job(7, session)); // one address, five waiting
    queue.Add(Job(9, 100));
    queue.Add(Job(9, 101));
    // 9 had used none of its checks: it goes first, then they take turns.
    EXPECT_EQ(Drain(queue), (std::vector<uint64_t>{100, 1, 101, 2, 3, 4, 5}));
    EXPECT_EQ(queue.In_All(), 0);
}

TEST(Password_Queue, BoundedPerAddressAndInAllUnlessUnbounded)
{
    Password_Queue queue({.per_address = 3, .in_all = 5, .kept_for_fresh = 0});
    queue.Add(Job(8, 10));
    queue.Add(Job(9, 11));
    for (uint64_t session = 1; session <= 3; ++session) {
        ASSERT_EQ(queue.Room_For(7, false), Password_Queue::Admission::Queued);
        queue.Add(Job(7, session));
    }
    EXPECT_EQ(queue.Room_For(7, false), Password_Queue::Admission::Address_Full);
    EXPECT_EQ(queue.Room_For(7, true), Password_Queue::Admission::Queued);
    EXPECT_EQ(queue.Room_For(10, false), Password_Queue::Admission::Queue_Full);
    // A job handed out (7's, which came fresh last) still holds its place until it is done.
    auto running = queue.Next();
    ASSERT_TRUE(running.has_value());
    ASSERT_EQ(running->address, 7u);
    EXPECT_EQ(queue.Room_For(running->address, false), Password_Queue::Admission::Address_Full);
    queue.Done(running->address);
    EXPECT_EQ(queue.Room_For(7, false), Password_Queue::Admission::Queued);
}

TEST(Password_Queue, AWithdrawnSessionsJobsLeaveTheLineWithTheirPasswordsWiped)
{
    Password_Queue queue;
    for (uint64_t session : {1, 2, 1, 3})
        queue.Add(Job(session == 3 ? 8 : 7, session));
    const std::vector<Password_Job> withdrawn = queue.Withdraw(1);
    ASSERT_EQ(withdrawn.size(), 2u);
    for (const Password_Job& job : withdrawn)
        EXPECT_TRUE(job.password.empty());
    EXPECT_EQ(queue.From_Address(7), 1);
    EXPECT_EQ(Drain(queue), (std::vector<uint64_t>{3, 2})); // 8 had used none of its checks
}

// Logins that succeed cost a check too: seven addresses logging in over and over, two connections
// each, get their checks a minute and no more, and a fresh player's check is the next one run,
// with room kept for it in a queue they fill.
TEST(Password_Queue, AFreshAddressIsServedAheadOfAddressesLoggingInOverAndOver)
{
    const Password_Queue_Limits limits;
    Password_Queue queue(limits);
    uint64_t now = 1'000'000, session = 0;
    std::vector<int> checked(7);
    // A minute of logins as fast as the two threads take them (about 17 a second).
    for (; now < 1'060'000; now += 60) {
        const uint32_t address = 10 + uint32_t(session % 7);
        if (queue.Room_For(address, false, now) == Password_Queue::Admission::Queued)
            queue.Add(Job(address, ++session % 14), now);
        else
            ++session;
        for (auto job = queue.Next(); job; job = queue.Next()) {
            ++checked[job->address - 10];
            queue.Done(job->address);
        }
    }
    for (int count : checked) // a minute's budget, and what a minute refills
        EXPECT_LE(count, int(2 * limits.checks_per_address_minute) + 1);
    // Spent, an address gets one check each time a minute's share refills.
    for (int extra = 0; queue.Room_For(10, false, now) == Password_Queue::Admission::Queued; ++extra) {
        ASSERT_LT(extra, 2);
        queue.Add(Job(10, 1), now);
        queue.Done(queue.Next()->address);
    }
    EXPECT_EQ(queue.Room_For(10, false, now), Password_Queue::Admission::Over_Budget);
    EXPECT_EQ(queue.Room_For(10, false, now + 60'000 / limits.checks_per_address_minute + 1),
              Password_Queue::Admission::Queued);

    // The repeaters' checks fill all but the kept places; a fresh address still gets in, first.
    Password_Queue full(limits);
    for (int i = 0; i < limits.in_all - limits.kept_for_fresh; ++i) {
        const uint32_t address = 10 + uint32_t(i % 7);
        full.Add(Job(address, 500), now); // used: each address has had its first
        ASSERT_EQ(full.In_All(), i + 1);
    }
    EXPECT_EQ(full.Room_For(10, false, now), Password_Queue::Admission::Queue_Full);
    ASSERT_EQ(full.Room_For(99, false, now), Password_Queue::Admission::Queued);
    full.Add(Job(99, 1), now);
    const auto next = full.Next();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->session, 1u);
}

} // namespace
