// A Secret Service that takes calls and never answers them: every call gives up after its
// bound, standard error says so once (the log not at all), and the store asks no more in that run.
#include "core/log.h"
#include "screens/secret_service_store.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(Secret_Service_Bound_Test, SilentServiceIsGivenUpAfterTheBound)
{
    std::ostringstream log;
    Set_Log_Stream(&log);
    testing::internal::CaptureStderr();
    Secret_Service_Store store(300);

    // An unbounded call would hang here until ctest's time-out.
    EXPECT_FALSE(store.Find("ann").has_value());
    EXPECT_FALSE(store.answered);
    EXPECT_FALSE(store.Keep("ann", "pw"));
    store.Forget("ann");
    Set_Log_Stream(nullptr);

    EXPECT_EQ(log.str(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "NO SECRET SERVICE ANSWERED (looking up a password: no answer within 300 ms), THE "
              "PASSWORD IS NOT REMEMBERED\n");
}

} // namespace
