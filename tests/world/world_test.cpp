/*
 * Checks the order in which a World updates and deletes the objects in its layers -1, 0 and 1.
 * Probes write their name to a shared journal when updated and "~name" when destroyed, so a test
 * can compare a whole run with one list. The fixture redirects the log into a string, which lets
 * the tests read what a refused registration reports.
 */
#include "core/log.h"
#include "world/game_object.h"
#include "world/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Records every Update and destruction into a shared journal, and can act during its Update.
struct Probe : Game_Object {
    Probe(std::string name, std::vector<std::string>& journal, bool keep = true)
        : name(std::move(name)), journal(journal), keep(keep) {}
    ~Probe() override { journal.push_back("~" + name); }
    bool Update() override
    {
        journal.push_back(name);
        if (on_update) {
            // Moved out before the call so that it acts once: the second frame of the registration
            // test expects no second "shot".
            auto action = std::move(on_update);
            action();
        }
        // False tells the world that the object is finished. The world then deletes it, which
        // journals "~name" right after the name.
        return keep;
    }
    std::string name;
    std::vector<std::string>& journal;
    bool keep;
    std::function<void()> on_update;
};

class World_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Log_Stream(&log);
        world.Create_Layers();
    }
    void TearDown() override
    {
        // Must happen before the members die: journal is declared after world and so is destroyed
        // first, and a probe deleted after that would write to a dead vector.
        world.Clear();
        Set_Log_Stream(nullptr);
    }
    Probe* Add(const std::string& name, int layer, bool keep = true)
    {
        // The world owns the probe once it is registered. The returned pointer is good only until
        // a pass, Remove_Transient or Clear deletes it.
        auto* p = new Probe(name, journal, keep);
        world.Register(p, layer);
        return p;
    }
    std::ostringstream log;
    World world;
    std::vector<std::string> journal;
};

TEST_F(World_Test, RunsLayersInOrderAndDeletesFinishedObjectsInTheSamePass)
{
    Add("front", 1);
    Add("once", 0, false);
    Add("map", -1);
    world.Run_Frame();
    world.Run_Frame();
    // Layers run from -1 up to 1 whatever the order of registration. "once" is deleted before
    // "front" runs and is absent from the second frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"map", "once", "~once", "front", "map", "front"}));
    EXPECT_TRUE(world.Layer(0).empty());
}

TEST_F(World_Test, ObjectsRegisteredDuringAPassRunWhenTheirLayerIsStillAhead)
{
    // While layer 0 is running, additions to layers 0 and 1 still run in this frame. Layer -1 has
    // already passed, so its newcomer waits for the next one.
    Probe* actor = Add("actor", 0);
    actor->on_update = [&] {
        Add("shot", 1);
        Add("late_background", -1);
        Add("next_actor", 0);
    };
    world.Run_Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"actor", "next_actor", "shot"}));
    journal.clear();
    world.Run_Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"late_background", "actor", "next_actor", "shot"}));
}

TEST_F(World_Test, RemoveTransientKeepsPersistentObjectsInTheirOrder)
{
    Add("a", 0)->persistent = true;
    Add("b", 0);
    Add("c", 0)->persistent = true;
    Add("d", 1);
    Add("e", -1)->persistent = true;
    world.Remove_Transient();
    // The removed objects journal only their destruction, since removal does not update anything.
    EXPECT_EQ(journal, (std::vector<std::string>{"~b", "~d"}));
    journal.clear();
    world.Run_Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"e", "a", "c"}));
}

TEST_F(World_Test, ClearDeletesEverythingAndIsHarmlessWhenEmpty)
{
    world.Clear();
    EXPECT_TRUE(journal.empty());
    Add("a", -1);
    Add("b", 1);
    world.Clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"~a", "~b"}));
    for (int layer = -1; layer <= 1; ++layer)
        EXPECT_TRUE(world.Layer(layer).empty());
}

TEST_F(World_Test, RejectsNullObjectsAndUnknownLayersWithALogLine)
{
    world.Register(nullptr, 0);
    EXPECT_EQ(log.str(), "TRIED TO ADD A NULL POINTER INTO THE WORLD VIA REGISTER()!!!\n\n");

    log.str("");
    // Lives on the stack, so the world must not keep it: deleting it in Clear would be undefined
    // behaviour.
    Probe stray("stray", journal);
    world.Register(&stray, 2);
    world.Register(&stray, -2);
    EXPECT_NE(log.str().find("LAYER 2"), std::string::npos);
    EXPECT_NE(log.str().find("LAYER -2"), std::string::npos);
    for (int layer = -1; layer <= 1; ++layer)
        EXPECT_TRUE(world.Layer(layer).empty());
}

} // namespace
