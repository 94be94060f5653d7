#include "server/password_queue.h"

#include <gtest/gtest.h>

namespace {

Password_Job Job(uint32_t address, uint64_t session)
{
    Password_Job job;
    job.address = address;
    job.session = session;
    job.password = "secret";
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
    EXPECT_EQ(Drain(queue), (std::vector<uint64_t>{1, 100, 2, 101, 3, 4, 5}));
    EXPECT_EQ(queue.In_All(), 0);
}

TEST(Password_Queue, BoundedPerAddressAndInAllUnlessUnbounded)
{
    Password_Queue queue({3, 5});
    for (uint64_t session = 1; session <= 3; ++session) {
        ASSERT_EQ(queue.Room_For(7, false), Password_Queue::Admission::Queued);
        queue.Add(Job(7, session));
    }
    EXPECT_EQ(queue.Room_For(7, false), Password_Queue::Admission::Address_Full);
    EXPECT_EQ(queue.Room_For(7, true), Password_Queue::Admission::Queued);
    queue.Add(Job(8, 10));
    queue.Add(Job(9, 11));
    EXPECT_EQ(queue.Room_For(10, false), Password_Queue::Admission::Queue_Full);
    // A job handed out still holds its place until it is done.
    auto running = queue.Next();
    ASSERT_TRUE(running.has_value());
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
    EXPECT_EQ(Drain(queue), (std::vector<uint64_t>{2, 3}));
}

} // namespace
