/*
 * Drives Dialogue_Window with scripted events and checks what it draws, which answer it returns
 * and how a whole talk moves from node to node. The recording screen hands out one batch of events
 * per frame and stores what was drawn at each swap. Show_Node handles a single node until
 * something decides. Run repeats passes that clear, drain the events between nodes, show the
 * current node and swap, until the bail node, a missing node or the player ends the talk.
 */
#include "script/conversation_node.h"
#include "script/dialogue_window.h"
#include "tests/script/recording_dialogue_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Strings = std::vector<std::string>;

class Dialogue_Window_Test : public ::testing::Test {
protected:
    // No test deletes its nodes, so this is their one cleanup, also after a failed assertion.
    void TearDown() override { Delete_Conversation_Nodes(); }

    // Without answers the result is a leaf, which sends a talk on to the loopback.
    Conversation_Node* Node(const std::string& line, std::vector<Conversation_Option> answers = {})
    {
        Conversation_Node* node = Make_Conversation_Node(line);
        node->answers = std::move(answers);
        return node;
    }

    Recording_Dialogue_Screen screen;
    const uint8_t* key_state = nullptr;
    // Declared last because members are built in declaration order and the window is given the two
    // above it.
    Dialogue_Window window{screen, key_state};
};

// One row of the key table. Each batch in frames is what the player does during one frame, and
// expected is the zero-based index of the chosen answer or LEAVE.
struct Show_Case {
    const char* name;
    std::vector<Recording_Dialogue_Screen::Batch> frames;
    int expected;
    int frames_shown;
    int quits;
};

TEST_F(Dialogue_Window_Test, KeysDecideAsTheyShould)
{
    // Undecided frames are drawn again: with 3, nothing and then 2 as batches, the first two
    // decide nothing and the third returns index 1, so three frames are shown. A batch is read to
    // its end before the result counts, so 1 followed by q in one batch leaves, while t followed
    // by 2 picks index 1.
    const Show_Case cases[] = {
        {"1 picks the first answer", {{Key(SDLK_1)}}, 0, 1, 0},
        {"2 picks the second", {{Key(SDLK_2)}}, 1, 1, 0},
        {"3 with two answers does nothing", {{Key(SDLK_3)}, {}, {Key(SDLK_2)}}, 1, 3, 0},
        {"4 is never an answer", {{Key(SDLK_4)}, {Key(SDLK_1)}}, 0, 2, 0},
        {"q leaves", {{Key(SDLK_q)}}, Dialogue_Window::LEAVE, 1, 0},
        {"t leaves", {{Key(SDLK_t)}}, Dialogue_Window::LEAVE, 1, 0},
        {"ESC leaves and ends the game", {{Key(SDLK_ESCAPE)}}, Dialogue_Window::LEAVE, 1, 1},
        {"closing the window leaves and ends the game", {{Quit_Event()}}, Dialogue_Window::LEAVE, 1, 1},
        {"other keys and events are ignored", {{Key(SDLK_a), Other_Event(), Key(SDLK_0)}, {Key(SDLK_2)}}, 1, 2, 0},
        {"the last deciding event wins: leave", {{Key(SDLK_1), Key(SDLK_q)}}, Dialogue_Window::LEAVE, 1, 0},
        {"the last deciding event wins: answer", {{Key(SDLK_t), Key(SDLK_2)}}, 1, 1, 0},
        {"an ignored number does not undo a decision", {{Key(SDLK_1), Key(SDLK_3)}}, 0, 1, 0},
    };
    for (const Show_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Conversation_Node* a = Node("A.");
        Conversation_Node* b = Node("B.");
        Conversation_Node* node = Node("Which?", {{"First", a}, {"Second", b}});
        // A new screen for each row lets the frame and quit counts start from zero.
        Recording_Dialogue_Screen fresh;
        fresh.node_frames = c.frames;
        // Starts as null so that the check below can see the window write through to this
        // variable.
        const uint8_t* keys = nullptr;
        Dialogue_Window w(fresh, keys);

        EXPECT_EQ(w.Show_Node(*node), c.expected);
        EXPECT_EQ(static_cast<int>(fresh.frames.size()), c.frames_shown);
        EXPECT_EQ(fresh.quits, c.quits);
        EXPECT_NE(keys, nullptr) << "the key state is refreshed each frame";
    }
}

TEST_F(Dialogue_Window_Test, ANodeIsDrawnWithItsNumberedAnswers)
{
    Conversation_Node* leaf = Node("Leaf.");
    Conversation_Node* node = Node("Pick one.", {{"North", leaf}, {"South", leaf}, {"East", leaf}, {"West", leaf}});
    // Four answers are drawn but only three can be picked, so the first batch decides nothing and
    // a second frame is needed.
    screen.node_frames = {{Key(SDLK_4)}, {Key(SDLK_3)}};

    EXPECT_EQ(window.Show_Node(*node), 2) << "3 picks the third of four; 4 is ignored";

    ASSERT_EQ(screen.frames.size(), 2u);
    const Drawn_Frame& frame = screen.frames[0];
    EXPECT_TRUE(frame.panel);
    EXPECT_EQ(frame.Strings(), (Strings{"Pick one.", "1", "North", "2", "South", "3", "East", "4", "West"}));
    const Drawn_Text& line = frame.texts[0];
    EXPECT_EQ(line.x, 215.0f);
    EXPECT_EQ(line.y, 65.0f);
    EXPECT_EQ(line.red, 0.3f);
    EXPECT_EQ(line.green, 1.0f);
    EXPECT_EQ(line.blue, 0.3f);
    EXPECT_EQ(line.alpha, 0.8f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Text 0 is the node's line, then number and label alternate. For i = 2 these are texts 5
        // and 6, "3" and "East", both at y = 420 + 100 = 520.
        const Drawn_Text& number = frame.texts[1 + 2 * i];
        const Drawn_Text& label = frame.texts[2 + 2 * i];
        EXPECT_EQ(number.x, 25.0f);
        EXPECT_EQ(label.x, 70.0f);
        EXPECT_EQ(number.y, 420.0f + 50.0f * i);
        EXPECT_EQ(label.y, 420.0f + 50.0f * i);
        EXPECT_EQ((std::vector<float>{number.red, number.green, number.blue, number.alpha}),
                  (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
        EXPECT_EQ((std::vector<float>{label.red, label.green, label.blue, label.alpha}),
                  (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
    }
    for (const Drawn_Text& t : frame.texts) {
        EXPECT_EQ(t.set, 0);
        EXPECT_EQ(t.scale, 1.2f);
    }
}

TEST_F(Dialogue_Window_Test, LongLinesBreakIntoPiecesOfThirty)
{
    struct Case {
        std::string line;
        Strings pieces;
    };
    // Exactly 30 characters stay whole, and a word without blanks is cut at 30. "the quick brown
    // fox jumps over" is itself 30 long, so the break falls on the blank after it, and that blank
    // is dropped. An empty line still yields one empty piece.
    const Case cases[] = {
        {std::string(30, 'a'), {std::string(30, 'a')}},
        {std::string(31, 'a'), {std::string(30, 'a'), "a"}},
        {"the quick brown fox jumps over the lazy dog", {"the quick brown fox jumps over", "the lazy dog"}},
        {"Walk with the right button and fire with the left one.",
         {"Walk with the right button and", "fire with the left one."}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Recording_Dialogue_Screen fresh;
        const uint8_t* keys = nullptr;
        Dialogue_Window w(fresh, keys);
        w.Draw_Node_Text(c.line);
        // Draw_Node_Text does not swap by itself, and the recorder only has a finished frame after
        // a swap.
        fresh.Swap_Buffers();

        const Drawn_Frame& frame = fresh.frames.at(0);
        EXPECT_EQ(frame.Strings(), c.pieces);
        for (std::size_t k = 0; k < frame.texts.size(); ++k) {
            EXPECT_EQ(frame.texts[k].x, 215.0f);
            EXPECT_EQ(frame.texts[k].y, 65.0f + 30.0f * k);
        }
    }
}

// Runs of whole talks. Each answer's target is told apart by its line.
TEST_F(Dialogue_Window_Test, AnAnswerWithoutAnswersLeadsToTheLoopbackWithTheRootsAnswers)
{
    Conversation_Node* bail = Node("Bye.");
    Conversation_Node* leaf = Node("The gate is north.");
    Conversation_Node* root = Node("Hello.", {{"Where is the gate?", leaf}, {"Bye.", bail}});
    Conversation_Node* loopback = Node("Anything else?");
    // The 1 picks the leaf, which gets no node frame of its own: the loopback comes next. The
    // empty batch keeps the loopback up for another frame, then 2 picks the bail and ends the
    // talk.
    screen.node_frames = {{Key(SDLK_1)}, {}, {Key(SDLK_2)}};

    window.Run(root, bail, loopback);

    const std::vector<Drawn_Frame> shown = screen.Node_Frames();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Strings(), (Strings{"Hello.", "1", "Where is the gate?", "2", "Bye."}));
    EXPECT_EQ(shown[1].Strings(), (Strings{"Anything else?", "1", "Where is the gate?", "2", "Bye."}));
    EXPECT_EQ(shown[2].Strings(), shown[1].Strings());
    // The root's answers are put into the loopback node itself and keep their targets, so the same
    // questions can be asked again.
    ASSERT_EQ(loopback->answers.size(), 2u);
    EXPECT_EQ(loopback->answers[0].target, leaf);
    EXPECT_EQ(loopback->answers[1].target, bail);
    EXPECT_EQ(screen.quits, 0);
}

TEST_F(Dialogue_Window_Test, ARootWithoutAnswersShowsAnEmptyScreenUntilThePlayerLeaves)
{
    struct Case {
        const char* name;
        Talk_Event leave;
        int quits;
    };
    const Case cases[] = {{"q", Key(SDLK_q), 0}, {"t", Key(SDLK_t), 0}, {"ESC", Key(SDLK_ESCAPE), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Dialogue_Screen fresh;
        const uint8_t* keys = nullptr;
        Dialogue_Window w(fresh, keys);
        // One batch per pass. The 1 in the third pass has no answer to pick and is ignored; only
        // the last batch ends the talk.
        fresh.between_nodes = {{}, {Other_Event()}, {Key(SDLK_1)}, {}, {c.leave}};

        w.Run(Node("Hello."), Node("Bye."), Node("Anything else?"));

        EXPECT_EQ(fresh.frames.size(), 4u) << "the fifth pass ends before its swap";
        for (const Drawn_Frame& f : fresh.frames) {
            EXPECT_FALSE(f.panel);
            EXPECT_TRUE(f.texts.empty());
        }
        // The leaving pass has already cleared the screen when it reads the key, hence five clears
        // but four swaps.
        EXPECT_EQ(fresh.clears, 5);
        EXPECT_EQ(fresh.quits, c.quits);
    }
}

TEST_F(Dialogue_Window_Test, BetweenNodesClosingTheWindowEndsTheGameButNotTheTalk)
{
    Conversation_Node* bail = Node("Bye.");
    Conversation_Node* root = Node("Hello.", {{"Bye.", bail}});
    screen.between_nodes = {{Quit_Event()}};
    // The quit is noted in the first pass, yet the root is still shown for two frames, the empty
    // one and the one where 1 leads to the bail.
    screen.node_frames = {{}, {Key(SDLK_1)}};

    window.Run(root, bail, Node("Anything else?"));

    EXPECT_EQ(screen.quits, 1);
    EXPECT_EQ(screen.Node_Frames().size(), 2u);
}

TEST_F(Dialogue_Window_Test, ReachingTheBailNodeEndsTheTalkWithoutShowingIt)
{
    // The null target would matter only if this answer could be chosen; the talk ends on reaching
    // the node, before its answers are looked at.
    Conversation_Node* bail = Node("Bye.", {{"Never shown.", nullptr}});
    Conversation_Node* root = Node("Hello.", {{"Leave.", bail}});
    screen.node_frames = {{Key(SDLK_1)}};

    window.Run(root, bail, Node("Anything else?"));

    EXPECT_EQ(screen.Node_Frames().size(), 1u);
    EXPECT_EQ(screen.frames.size(), 2u) << "the node's own frame and the pass's swap";
    EXPECT_EQ(screen.between_drains, 1);
}

TEST_F(Dialogue_Window_Test, AMissingSpecialNodeEndsTheTalkWhenItIsNeeded)
{
    // These nodes are shared by the three blocks below, and their order matters: the first expects
    // a loopback without answers, and the last one fills it from the root.
    Conversation_Node* bail = Node("Bye.");
    Conversation_Node* leaf = Node("Leaf.");
    Conversation_Node* root = Node("Hello.", {{"Leaf.", leaf}});
    Conversation_Node* loopback = Node("Anything else?");

    {
        SCOPED_TRACE("no root: nothing is shown");
        Recording_Dialogue_Screen fresh;
        Dialogue_Window w(fresh, key_state);
        w.Run(nullptr, bail, loopback);
        EXPECT_EQ(fresh.clears, 0);
        EXPECT_TRUE(fresh.frames.empty());
        // Still empty, so a missing root ends the run before any answers are handed to the
        // loopback.
        EXPECT_TRUE(loopback->answers.empty());
    }
    {
        SCOPED_TRACE("no loopback: the talk ends at the node without answers");
        Recording_Dialogue_Screen fresh;
        fresh.node_frames = {{Key(SDLK_1)}};
        Dialogue_Window w(fresh, key_state);
        w.Run(root, bail, nullptr);
        EXPECT_EQ(fresh.Node_Frames().size(), 1u);
        EXPECT_EQ(fresh.frames.size(), 3u) << "root's frame, its pass's swap, the leaf's pass";
    }
    {
        SCOPED_TRACE("no bail: the talk runs until the player leaves");
        Recording_Dialogue_Screen fresh;
        // The first 1 goes from the root through the leaf to the loopback. The second picks the
        // same leaf from there and returns to the loopback, where t leaves: three node frames.
        fresh.node_frames = {{Key(SDLK_1)}, {Key(SDLK_1)}, {Key(SDLK_t)}};
        Dialogue_Window w(fresh, key_state);
        w.Run(root, nullptr, loopback);
        EXPECT_EQ(fresh.Node_Frames().size(), 3u);
    }
}
}
