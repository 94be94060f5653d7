// A hundred players at their budgets, from five addresses, around two bystanders: a real server
// and real bot processes, so that what the crowd costs the world's thread and its sockets is what
// the bystanders meet.
#include "tests/server/budget_crowd.h"
#include "tests/server/temp_folder.h"

#include "server/common/world_maps.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(Crowd, BystandersAmongAHundredPlayersAtTheirBudgetsStayAndHearEachOther)
{
    Temp_Folder folder;
    const World_Maps maps = World_Maps::Load(ZORVA_DATA_DIR);
    Budget_Crowd crowd({100, 34, folder.path.string(), ZORVA_DATA_DIR, {}}, maps);
    const std::string why = crowd.Start(60s);
    ASSERT_EQ(why, "");
    crowd.Watch(15s, 10s);
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE("bystander " + std::to_string(which + 1));
        const Bystander_Figures figures = crowd.Figures(which);
        EXPECT_TRUE(figures.stayed);
        EXPECT_GT(figures.steps_sent, 30);
        EXPECT_EQ(figures.steps_heard, figures.steps_sent);
        // The crowd was there: far more than the other bystander's steps reached it.
        EXPECT_GT(figures.packets_received, 100u * uint64_t(figures.steps_sent));
    }
}

} // namespace
