#pragma once
// Dialogue_Window: the modal talk. It walks a conversation tree node by node on a Dialogue_Screen,
// draws each node's line and numbered answers, and turns the player's keys into choices:
// 1 to 3 pick an answer, q and t leave, ESC and closing the window leave and end the game.
#include <cstdint>
#include <string>

class Dialogue_Screen;
struct Conversation_Node;

class Dialogue_Window {
public:
    // key_state is refreshed with the screen's keyboard state every frame.
    Dialogue_Window(Dialogue_Screen& screen, const uint8_t*& key_state);

    // Talks from root until the bail node is reached or the player leaves. The loopback node,
    // shown after a node without answers, first gets a copy of the root's answers. A missing
    // root ends the talk at once, as does needing a missing loopback or bail node.
    void Run(Conversation_Node* root, Conversation_Node* bail, Conversation_Node* loopback);

    // Shows node frame after frame until the player decides: the chosen answer's index (0..2),
    // or LEAVE.
    int Show_Node(const Conversation_Node& node);

    // The NPC's line, broken into pieces of at most LINE_LENGTH characters, one under the other.
    void Draw_Node_Text(const std::string& line);

    static constexpr int LEAVE = -1;
    static constexpr int CHOOSABLE_ANSWERS = 3;
    static constexpr int LINE_LENGTH = 30;

private:
    // Drains the queue between two nodes; true when the player left.
    bool Player_Left_Between_Nodes();

    Dialogue_Screen& screen;
    const uint8_t*& key_state;
};
