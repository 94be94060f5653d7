// Every NPC script the game ships, run through the script engine and walked answer by answer.
#include "core/log.h"
#include "gui/split_text.h"
#include "script/script_engine.h"
#include "tests/script/recording_dialogue_screen.h"
#include "world/map_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// What fits the dialogue window: line pieces of 30 start at y = 65 + 30 k and must end above the
// answers at y = 420; answer labels start at x = 70 and 16.8 pixels per character must end
// inside the 800 pixel screen; only the first three answers can be chosen.
constexpr std::size_t MAX_LINE_PIECES = 11;
constexpr std::size_t MAX_LABEL_LENGTH = 43;
constexpr std::size_t MAX_ANSWERS = 3;

class Npc_Scripts_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Log_Stream(&log);
        fs::current_path(ZORVA_DATA_DIR);
        for (const auto& entry : fs::directory_iterator("scripts"))
            if (entry.path().extension() == ".lua")
                scripts.push_back("scripts/" + entry.path().filename().string());
        std::sort(scripts.begin(), scripts.end());
    }

    void TearDown() override { Set_Log_Stream(nullptr); }

    // Runs one script on a fresh screen that answers with keys, one per shown node, then q.
    Recording_Dialogue_Screen Talk(const std::string& script, const std::vector<int>& keys)
    {
        Recording_Dialogue_Screen screen;
        for (int key : keys)
            screen.node_frames.push_back({Key(key)});
        screen.node_frames.push_back({Key(SDLK_q)});
        Installed_Screen installed(screen);
        testing::internal::CaptureStderr();
        engine.Run_Script(script);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors, "") << script;
        return screen;
    }

    std::ostringstream log;
    Script_Engine engine;
    std::vector<std::string> scripts;
};

TEST_F(Npc_Scripts_Test, EveryScriptTheMapsNameIsShipped)
{
    const std::vector<std::string> named = {"scripts/city_guide.lua", "scripts/keeper_a.lua", "scripts/keeper_b.lua",
                                            "scripts/keeper_c.lua", "scripts/keeper_d.lua", "scripts/keeper_e.lua"};
    for (const std::string& name : named)
        EXPECT_TRUE(fs::is_regular_file(name)) << name;
}

// Every sequence of up to four choices: deep enough for every tree we ship.
std::vector<std::vector<int>> All_Walks()
{
    std::vector<std::vector<int>> walks = {{}};
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<std::vector<int>> longer;
        for (const auto& walk : walks)
            for (int key : {SDLK_1, SDLK_2, SDLK_3}) {
                longer.push_back(walk);
                longer.back().push_back(key);
            }
        walks.insert(walks.end(), longer.begin(), longer.end());
    }
    return walks;
}

std::string Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The line a shown node puts at the top of the window, its pieces joined again.
std::string Node_Line(const Drawn_Frame& frame)
{
    std::string line;
    for (const Drawn_Text& text : frame.texts)
        if (text.x == 215.0f)
            line += (line.empty() ? "" : " ") + text.text;
    return line;
}

// The lines a script's source gives its nodes as plain strings: the last string of each call
// that makes a node (the bail included, whose line nobody would see).
std::vector<std::string> Written_Lines(const std::string& script)
{
    const std::string text = Read_File(script);
    static const std::regex call(R"re((Create_Root|Create_Loopback|Create_Bail|Expand|\bAdd)\(((?:[^()"]|"[^"]*")*)\))re");
    static const std::regex literal(R"re("([^"]*)")re");
    std::vector<std::string> lines;
    for (auto c = std::sregex_iterator(text.begin(), text.end(), call); c != std::sregex_iterator(); ++c) {
        const std::string arguments = (*c)[2].str();
        std::string last;
        bool any = false;
        for (auto l = std::sregex_iterator(arguments.begin(), arguments.end(), literal); l != std::sregex_iterator(); ++l) {
            last = (*l)[1].str();
            any = true;
        }
        if (any && !last.empty())
            lines.push_back(last);
    }
    return lines;
}

TEST_F(Npc_Scripts_Test, EveryLineAScriptWritesIsShownOnSomePath)
{
    const std::vector<std::vector<int>> walks = All_Walks();
    ASSERT_FALSE(scripts.empty());
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        std::set<std::string> shown;
        for (const auto& walk : walks) {
            for (const Drawn_Frame& frame : Talk(script, walk).Node_Frames())
                shown.insert(Node_Line(frame));
        }
        const std::vector<std::string> written = Written_Lines(script);
        EXPECT_FALSE(written.empty());
        for (const std::string& line : written)
            EXPECT_TRUE(shown.count(line)) << "never shown: " << line;
    }
}

TEST_F(Npc_Scripts_Test, EveryPathThroughEveryScriptRunsAndFitsTheWindow)
{
    const std::vector<std::vector<int>> walks = All_Walks();

    ASSERT_FALSE(scripts.empty());
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        std::size_t lines_seen = 0;
        for (const auto& walk : walks) {
            if (HasFailure())
                break; // one failing walk tells enough
            const Recording_Dialogue_Screen screen = Talk(script, walk);
            const std::vector<Drawn_Frame> shown = screen.Node_Frames();
            ASSERT_FALSE(shown.empty()) << "the script shows no conversation";
            for (const Drawn_Frame& frame : shown) {
                std::size_t pieces = 0;
                std::size_t answers = 0;
                for (const Drawn_Text& text : frame.texts) {
                    if (text.x == 215.0f) {
                        ++pieces;
                        ++lines_seen;
                    } else if (text.x == 70.0f) {
                        ++answers;
                        EXPECT_LE(text.text.size(), MAX_LABEL_LENGTH) << text.text;
                    }
                }
                EXPECT_LE(pieces, MAX_LINE_PIECES) << frame.texts.front().text;
                EXPECT_GE(answers, 1u) << "a node the player cannot answer: " << frame.texts.front().text;
                EXPECT_LE(answers, MAX_ANSWERS) << frame.texts.front().text;
            }
        }
        EXPECT_GT(lines_seen, 0u);
    }
}

// A place's name is the second header line of its map file: the map (m) labels the door to it
// with it and heads its own view of the place with it, and the server's /where answers with it. Whoever stands in the
// place greets the player by that name, so a keeper moved into the wrong house, or a house
// renamed away from its keeper, shows here. Two rounds over every map, since greetings change
// with earlier talks (the trader knows whether the guide has met the player).
TEST_F(Npc_Scripts_Test, EveryoneGreetsThePlayerByTheNameOfThePlaceTheyStandIn)
{
    std::vector<std::string> maps;
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().extension() == ".map")
            maps.push_back(entry.path().filename().string());
    std::sort(maps.begin(), maps.end());
    ASSERT_FALSE(maps.empty());
    for (int round = 1; round <= 2; ++round) {
        for (const std::string& file : maps) {
            const Map_Read_Result read = Read_Map_File(Read_File(file), file);
            ASSERT_TRUE(read.map) << read.error;
            const std::string& name = read.map->header_2;
            // Its last word: "The inn" is greeted as the inn, this inn or my inn.
            const std::string noun = name.substr(name.find_last_of(' ') + 1);
            ASSERT_FALSE(noun.empty()) << file << " has no name";
            const std::regex named("\\b" + noun + "\\b", std::regex::icase);
            for (const Npc_Record& npc : read.map->npcs) {
                SCOPED_TRACE(file + " (" + name + "), " + npc.script + ", round " + std::to_string(round));
                const std::vector<Drawn_Frame> shown = Talk(npc.script, {}).Node_Frames();
                ASSERT_FALSE(shown.empty());
                const std::string greeting = Node_Line(shown.front());
                EXPECT_TRUE(std::regex_search(greeting, named)) << "greets without naming the " << noun << ": " << greeting;
            }
        }
    }
}

// Nell tells who keeps which house. Each keeper she names must stand in the house she puts them
// in, by the maps, and every house's keeper must be told: a keeper moved to another house, or a
// house renamed, shows here.
TEST_F(Npc_Scripts_Test, TheLibrarianPutsEveryKeeperInTheHouseTheyStandIn)
{
    const std::string librarian = "scripts/keeper_a.lua";
    // The keepers by the name they greet with; the librarian speaks of herself as "Myself".
    const std::map<std::string, std::string> keeper_named = {{"Myself", librarian},
                                                             {"Bram", "scripts/keeper_b.lua"},
                                                             {"Oskar", "scripts/keeper_c.lua"},
                                                             {"Wendel", "scripts/keeper_d.lua"},
                                                             {"Tamsin", "scripts/keeper_e.lua"}};
    std::map<std::string, std::string> house_of; // script -> the last word of its place's name
    for (const auto& entry : fs::directory_iterator("."))
        if (entry.path().extension() == ".map") {
            const std::string file = entry.path().filename().string();
            const Map_Read_Result read = Read_Map_File(Read_File(file), file);
            ASSERT_TRUE(read.map) << read.error;
            const std::string& name = read.map->header_2;
            for (const Npc_Record& npc : read.map->npcs)
                house_of[npc.script] = name.substr(name.find_last_of(' ') + 1);
        }
    for (const auto& [name, script] : keeper_named)
        if (script != librarian)
            EXPECT_NE(Node_Line(Talk(script, {}).Node_Frames().at(0)).find(name), std::string::npos)
                << script << " does not greet as " << name;

    // How old is the city? Who built the five houses? Who keeps them now?
    const std::vector<Drawn_Frame> shown = Talk(librarian, {SDLK_1, SDLK_1, SDLK_1}).Node_Frames();
    ASSERT_EQ(shown.size(), 4u);
    const auto first_answer = std::find_if(shown[2].texts.begin(), shown[2].texts.end(),
                                           [](const Drawn_Text& text) { return text.x == 70.0f; });
    ASSERT_NE(first_answer, shown[2].texts.end());
    ASSERT_NE(first_answer->text.find("Who keeps them now?"), std::string::npos)
        << "the question is no longer the first answer: " << first_answer->text;
    const std::string told = Node_Line(shown[3]);

    std::set<std::string> placed;
    static const std::regex clause_end(", | and |\\. ");
    for (std::sregex_token_iterator c(told.begin(), told.end(), clause_end, -1), end; c != end; ++c) {
        const std::string clause = *c;
        const auto keeper = keeper_named.find(clause.substr(0, clause.find(' ')));
        if (keeper == keeper_named.end())
            continue;
        const std::string& house = house_of[keeper->second];
        ASSERT_FALSE(house.empty()) << keeper->second << " stands on no map";
        EXPECT_TRUE(std::regex_search(clause, std::regex("\\bthe " + house + "\\b", std::regex::icase)))
            << keeper->first << " keeps the " << house << ", but Nell says: " << clause;
        placed.insert(keeper->second);
    }
    EXPECT_EQ(placed.size(), keeper_named.size()) << "not every keeper is told: " << told;
}

TEST_F(Npc_Scripts_Test, TheGuideRemembersEarlierVisits)
{
    const std::string first = Talk("scripts/city_guide.lua", {}).Node_Frames().at(0).texts.at(0).text;
    const std::string second = Talk("scripts/city_guide.lua", {}).Node_Frames().at(0).texts.at(0).text;
    EXPECT_NE(first, second);
}
}
