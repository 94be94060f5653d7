/*
 * Runs short Lua scripts through a live Script_Engine and checks what they leave behind: globals,
 * log text, standard error, the Lua stack and the frames of a talk. A test writes its scripts into
 * its own temporary directory, executes them with Run and reads the results back through
 * Global_Number or the recording screen. Engine, log and screen are fresh for each test, while the
 * scripts within one test share a single interpreter.
 */
#include "script/script_engine.h"

#include "core/log.h"
#include "script/conversation_node.h"
#include "tests/script/recording_dialogue_screen.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
class Script_Engine_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log is redirected before the engine exists, because constructing it already writes
        // the start-up lines that the first test compares.
        Set_Log_Stream(&log);
        char pattern[] = "/tmp/zorva-script-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine = std::make_unique<Script_Engine>();
    }

    void TearDown() override
    {
        // The engine goes first, while its log stream and the installed screen are still alive;
        // the stream is then detached before the member it points to is destroyed.
        engine.reset();
        Set_Log_Stream(nullptr);
        fs::remove_all(dir);
    }

    std::string Write_Script(const std::string& name, const std::string& text)
    {
        const std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path reaches Run.
        std::ofstream(path) << text;
        return path;
    }

    // Runs a script and answers what it wrote to standard error.
    std::string Run(const std::string& path)
    {
        testing::internal::CaptureStderr();
        engine->Run_Script(path);
        return testing::internal::GetCapturedStderr();
    }

    double Global_Number(const char* name)
    {
        lua_getglobal(engine->State(), name);
        // An unset global is nil, which lua_tonumber turns into 0, so an expected 0 alone does not
        // prove that the script set it. The pop keeps the stack level for the tests that check its
        // height.
        const double value = lua_tonumber(engine->State(), -1);
        lua_pop(engine->State(), 1);
        return value;
    }

    std::ostringstream log;
    fs::path dir;
    std::unique_ptr<Script_Engine> engine;
    Recording_Dialogue_Screen screen;
    // Declared after screen, so it is destroyed first and uninstalls the screen before that goes
    // away.
    Installed_Screen installed{screen};
};

TEST_F(Script_Engine_Test, StartingLogsTwoLinesAndOpensOnlyTheBaseLibrary)
{
    EXPECT_EQ(log.str(), "Initializing Lua and Luabind....\n\nInitialization of the scripting engine complete!!!\n\n");
    EXPECT_EQ(The_Script_Engine, engine.get());

    const std::string path = Write_Script("libraries.lua", R"(
        found = 0
        for _, name in ipairs({"string", "table", "math", "io", "os", "debug", "package", "coroutine", "bit32"}) do
            if _G[name] ~= nil then found = found + 1 end
        end
        base = (type(print) == "function" and type(pcall) == "function" and type(Conversation) ~= "nil") and 1 or 0
    )");
    EXPECT_EQ(Run(path), "");
    EXPECT_EQ(Global_Number("found"), 0);
    EXPECT_EQ(Global_Number("base"), 1);
}

TEST_F(Script_Engine_Test, AMissingScriptWritesExactlyOneLogLine)
{
    log.str("");
    const std::string missing = (dir / "nobody.lua").string();
    EXPECT_EQ(Run(missing), "");
    EXPECT_EQ(log.str(), "COULDNT LOAD THE SCRIPT " + missing + "\n\n");
}

TEST_F(Script_Engine_Test, GlobalsLiveFromOneScriptToTheNext)
{
    const std::string counter = Write_Script("counter.lua", "visits = (visits or 0) + 1\n");
    const std::string reader = Write_Script("reader.lua", "seen = visits * 10\n");
    Run(counter);
    Run(counter);
    Run(reader);
    EXPECT_EQ(Global_Number("visits"), 2);
    EXPECT_EQ(Global_Number("seen"), 20);
}

TEST_F(Script_Engine_Test, AScriptWithoutATalkShowsNothing)
{
    const std::string path = Write_Script("quiet.lua", R"(
        local c = Conversation()
        c:Create_Root("Never shown.")
        c:Create_Bail("Bye.")
    )");
    EXPECT_EQ(Run(path), "");
    EXPECT_EQ(screen.clears, 0);
    EXPECT_TRUE(screen.frames.empty());
}

TEST_F(Script_Engine_Test, AFaultyScriptStopsAloneWithLuasMessageOnStandardError)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"syntax.lua", "local c = Conversation(\nc:Create_Root('x')\n", "syntax.lua:3: ')' expected"},
        {"runtime.lua", "done_before = 1\nerror('the guide is lost')\ndone_after = 1\n", "the guide is lost"},
        {"arguments.lua", "local c = Conversation()\nc:Add('zero', 'label')\n", "No matching overload"},
        {"not_a_string.lua", "error({})\n", "error object is not a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string errors = Run(Write_Script(c.name, c.text));
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        EXPECT_EQ(lua_gettop(engine->State()), 0) << "the message must not stay on the stack";
    }
    EXPECT_EQ(Global_Number("done_before"), 1);
    EXPECT_EQ(Global_Number("done_after"), 0);
    const std::string after = Write_Script("after.lua", "still_running = 1\n");
    EXPECT_EQ(Run(after), "");
    EXPECT_EQ(Global_Number("still_running"), 1);
}

TEST_F(Script_Engine_Test, WhatAScriptReturnsIsDropped)
{
    const std::string path = Write_Script("returns.lua", "return 1, 2, 3\n");
    EXPECT_EQ(Run(path), "");
    // If results stayed behind, the two runs would leave six values on the stack.
    EXPECT_EQ(Run(path), "");
    EXPECT_EQ(lua_gettop(engine->State()), 0);
}

TEST_F(Script_Engine_Test, ScriptsBuildAndShowATreeThroughTheBinding)
{
    const std::string path = Write_Script("guide.lua", R"(
        local c = Conversation()
        root = c:Create_Root("Hello.")
        bail = c:Create_Bail("Bye.")
        loop = c:Create_Loopback("More?")
        c:Add(root, "Who are you?", "A guide.")
        deeper = c:Expand(3, "A guide of what?", "Of the city.")
        c:Add_LB(deeper, "Back.", root)
        c:Add(root, "Bye.", "Bye then.")
        c:Do_Conversation()
    )");
    // One key per frame: 1 opens "A guide.", 1 goes on to "Of the city.", 1 follows the link back
    // to the root, 2 picks "Bye." and q leaves the loopback.
    screen.node_frames = {{Key(SDLK_1)}, {Key(SDLK_1)}, {Key(SDLK_1)}, {Key(SDLK_2)}, {Key(SDLK_q)}};

    EXPECT_EQ(Run(path), "");

    // Numbers follow the order of creation: "A guide." is 3, the literal the script passes to
    // Expand, so the node after it is 4.
    EXPECT_EQ(Global_Number("root"), 0);
    EXPECT_EQ(Global_Number("bail"), 1);
    EXPECT_EQ(Global_Number("loop"), 2);
    EXPECT_EQ(Global_Number("deeper"), 4);
    const std::vector<Drawn_Frame> shown = screen.Node_Frames();
    ASSERT_EQ(shown.size(), 5u);
    using Strings = std::vector<std::string>;
    EXPECT_EQ(shown[0].Strings(), (Strings{"Hello.", "1", "Who are you?", "2", "Bye."}));
    EXPECT_EQ(shown[1].Strings(), (Strings{"A guide.", "1", "A guide of what?"}));
    EXPECT_EQ(shown[2].Strings(), (Strings{"Of the city.", "1", "Back."}));
    EXPECT_EQ(shown[3].Strings(), shown[0].Strings());
    // "Bye then." has no answers, so the loopback takes its place.
    EXPECT_EQ(shown[4].Strings(), (Strings{"More?", "1", "Who are you?", "2", "Bye."}));
    EXPECT_TRUE(Conversation_Nodes.empty());
}

TEST_F(Script_Engine_Test, ClosingEndsTheInterpreterAndTheNodesOfUnshownTalks)
{
    // The talk is built but never started, so its root node is still registered when the engine
    // closes.
    Run(Write_Script("unshown.lua", "local c = Conversation()\nc:Create_Root('Hello.')\n"));
    EXPECT_EQ(Conversation_Nodes.size(), 1u);
    engine->Close();
    EXPECT_EQ(engine->State(), nullptr);
    EXPECT_TRUE(Conversation_Nodes.empty());
    // State() is null from here on, so Global_Number cannot be used; the check is that a late run
    // stays silent on standard error.
    EXPECT_EQ(Run(Write_Script("late.lua", "x = 1\n")), "");
}
}
