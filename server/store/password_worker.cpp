/*
 * Hands password jobs to a pool of threads and collects the results. Submit queues a job and wakes
 * one thread; Run takes it, works on it without the lock and moves it to finished, where
 * Take_Finished picks it up. One mutex guards both lists, the running count and the stop flag.
 */
#include "server/store/password_worker.h"

#include "server/store/password_hash.h"

Password_Worker::Password_Worker(unsigned count)
{
    for (unsigned i = 0; i < count; ++i)
        threads.emplace_back([this] { Run(); });
}

Password_Worker::~Password_Worker()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
        // Dropped jobs are never run, so their passwords are wiped here instead of in Run.
        for (auto& job : waiting)
            Wipe(job.password);
        waiting.clear();
    }
    wake.notify_all();
    for (auto& thread : threads)
        thread.join();
    for (auto& job : finished)
        Wipe(job.password);
}

void Password_Worker::Submit(Password_Job job)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(std::move(job));
    }
    wake.notify_one();
}

std::vector<Password_Job> Password_Worker::Take_Finished()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<Password_Job> done;
    done.swap(finished);
    return done;
}

std::vector<Password_Job> Password_Worker::Withdraw(uint64_t session)
{
    std::lock_guard<std::mutex> lock(mutex);
    return Take_Jobs_Of(waiting, session);
}

size_t Password_Worker::Pending() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return waiting.size() + running + finished.size();
}

void Password_Worker::Run()
{
    for (;;) {
        Password_Job job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The condition is tested under the lock, so a job submitted before the wait began is
            // still seen.
            wake.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (stopping)
                return;
            job = std::move(waiting.front());
            waiting.pop_front();
            ++running;
        }
        if (job.kind == Password_Job::Kind::Hash) {
            auto hash = Hash_Password(job.password);
            job.ok = hash.has_value();
            job.hash = hash.value_or("");
        } else {
            job.ok = Verify_Password(job.hash, job.password);
        }
        Wipe(job.password);
        std::lock_guard<std::mutex> lock(mutex);
        // Count and list change under one lock, so Pending sees the job exactly once.
        --running;
        finished.push_back(std::move(job));
    }
}
