/*
 * Builds conversation trees by id and checks the ids, the links between nodes and when nodes die.
 * Each Conversation hands out its own ids from 0, while the nodes of all conversations sit
 * together in the global Conversation_Nodes. A finished talk empties that list for every
 * conversation, so the tests check its size as well as the ids.
 */
#include "script/conversation.h"
#include "script/conversation_node.h"
#include "tests/script/recording_dialogue_screen.h"

#include <gtest/gtest.h>

namespace {
class Conversation_Test : public ::testing::Test {
protected:
    // The node list outlives a test, and leftovers would break the size checks of the next one.
    void TearDown() override { Delete_Conversation_Nodes(); }
};

TEST_F(Conversation_Test, IdsAreHandedOutOnePerCallInCallOrder)
{
    Conversation talk;
    EXPECT_EQ(talk.Create_Root("Hello."), 0);
    EXPECT_EQ(talk.Create_Bail("Bye."), 1);
    EXPECT_EQ(talk.Create_Loopback("Anything else?"), 2);
    // Add uses up an id too: the answer's node becomes 3, which the next line extends.
    talk.Add(0, "Who are you?", "A guide.");
    EXPECT_EQ(talk.Expand(3, "A guide?", "Of the city."), 4);

    ASSERT_NE(talk.Node(3), nullptr);
    EXPECT_EQ(talk.Node(3)->line, "A guide.");
    ASSERT_EQ(talk.Root()->answers.size(), 1u);
    EXPECT_EQ(talk.Root()->answers[0].label, "Who are you?");
    EXPECT_EQ(talk.Root()->answers[0].target, talk.Node(3));
    ASSERT_EQ(talk.Node(3)->answers.size(), 1u);
    EXPECT_EQ(talk.Node(3)->answers[0].target, talk.Node(4));
    EXPECT_EQ(talk.Node(4)->line, "Of the city.");
    EXPECT_EQ(talk.Bail()->line, "Bye.");
    EXPECT_EQ(talk.Loopback()->line, "Anything else?");
    EXPECT_EQ(Conversation_Nodes.size(), 5u);
}

TEST_F(Conversation_Test, AddLbLeadsBackAndItsIdNamesTheTarget)
{
    Conversation talk;
    talk.Create_Root("Hello.");
    const int child = talk.Expand(0, "Tell me more.", "There is more.");
    talk.Add_LB(child, "Back.", 0); // uses id 2
    EXPECT_EQ(talk.Expand(0, "Next.", "Next line."), 3);

    ASSERT_EQ(talk.Node(child)->answers.size(), 1u);
    EXPECT_EQ(talk.Node(child)->answers[0].label, "Back.");
    EXPECT_EQ(talk.Node(child)->answers[0].target, talk.Root());
    // Id 2 is a second name for the root node itself, not for a copy.
    EXPECT_EQ(talk.Node(2), talk.Root());
    EXPECT_EQ(Conversation_Nodes.size(), 3u); // Add_LB makes no node
}

TEST_F(Conversation_Test, AnIdNamingNoNodeChangesNothing)
{
    Conversation talk;
    talk.Create_Root("Hello.");
    testing::internal::CaptureStderr();
    talk.Add(7, "Lost.", "Never made.");
    EXPECT_EQ(talk.Expand(-1, "Lost.", "Never made."), -1);
    // Both ends are tried: first an unknown node to answer from, then an unknown target for a
    // known node.
    talk.Add_LB(9, "Lost.", 0);
    talk.Add_LB(0, "Lost.", 9);
    const std::string errors = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(talk.Root()->answers.empty());
    EXPECT_EQ(Conversation_Nodes.size(), 1u);
    EXPECT_EQ(talk.Expand(0, "Found.", "Made."), 1) << "no id may be used up by a failed call";
    EXPECT_NE(errors.find("id 7 names no node"), std::string::npos) << errors;
    EXPECT_NE(errors.find("id 9 names no node"), std::string::npos) << errors;
}

TEST_F(Conversation_Test, ATalkDeletesEveryNodeAndStaleIdsNameNothing)
{
    Recording_Dialogue_Screen screen;
    Installed_Screen installed(screen);
    Conversation shown;
    Conversation other;
    // Ids 0, 1 and 2 go to this conversation although the other one also starts at 0. Its count
    // survives the talk, so the new root at the end gets 3.
    other.Create_Root("Built, never shown.");
    other.Create_Bail("Bye.");
    other.Expand(0, "Ask.", "Answer.");
    shown.Create_Root("Hello.");
    shown.Create_Bail("Bye.");
    shown.Add(0, "Leave.", "Gone.");
    screen.node_frames = {{Key(SDLK_q)}};

    shown.Do_Conversation();
    EXPECT_TRUE(Conversation_Nodes.empty());

    // The other conversation's nodes went with the talk: its ids name nothing, so it is neither
    // extended nor shown.
    EXPECT_EQ(other.Node(0), nullptr);
    EXPECT_EQ(other.Root(), nullptr);
    // The capture only keeps the expected error out of the test output; its text is not compared.
    testing::internal::CaptureStderr();
    other.Add(0, "Ask.", "Answer.");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Conversation_Nodes.empty());
    // An unchanged frame count shows that a conversation without a root does not swap even once.
    const std::size_t frames_before = screen.frames.size();
    other.Do_Conversation();
    EXPECT_EQ(screen.frames.size(), frames_before);

    // A fresh tree on the same object works.
    EXPECT_EQ(other.Create_Root("Again."), 3);
    EXPECT_EQ(other.Node(3)->line, "Again.");
}
}
