/*
 * Runs a talk as two nested loops. Run moves from node to node, and for a node with answers it
 * hands over to Show_Node, which redraws and polls until a key decides. The result is an answer
 * index or LEAVE, which Run turns into the next node. Both loops read the same event queue, so a
 * key pressed between two nodes is taken by Player_Left_Between_Nodes and cannot choose an answer
 * of the next node. Nodes are borrowed and must stay alive until Run returns.
 */
#include "script/dialogue_window.h"

#include "core/strings.h"
#include "gui/split_text.h"
#include "script/conversation_node.h"
#include "script/dialogue_screen.h"

#include <SDL/SDL_keysym.h>

namespace {
constexpr int FONT_SET = 0;
constexpr float FONT_SCALE = 1.2f;

constexpr float LINE_X = 215.0f;
constexpr float LINE_Y = 65.0f;
constexpr float LINE_SPACING = 30.0f;

constexpr float NUMBER_X = 25.0f;
constexpr float LABEL_X = 70.0f;
constexpr float ANSWER_Y = 420.0f;
constexpr float ANSWER_SPACING = 50.0f;

// Must differ from LEAVE (-1) and from the answer indices, which start at 0, or a frame without
// input would end Show_Node.
constexpr int UNDECIDED = -2;

bool Is_Leave_Key(int key)
{
    return key == SDLK_q || key == SDLK_t;
}
}

// Both references are kept, so the screen and the caller's key_state pointer must outlive the
// window.
Dialogue_Window::Dialogue_Window(Dialogue_Screen& screen, const uint8_t*& key_state)
    : screen(screen), key_state(key_state)
{
}

void Dialogue_Window::Run(Conversation_Node* root, Conversation_Node* bail, Conversation_Node* loopback)
{
    // After a node without answers the player may ask something else from the start.
    if (root != nullptr && loopback != nullptr)
        loopback->answers = root->answers;

    // A null current node is a missing root, bail or loopback: the talk ends there.
    Conversation_Node* current = root;
    // The bail node is compared before anything is shown, so reaching it ends the talk without
    // drawing its line.
    while (current != nullptr && current != bail) {
        screen.Clear();
        const bool left = Player_Left_Between_Nodes();
        key_state = screen.Key_State();
        if (left)
            break;
        if (!current->answers.empty()) {
            const int choice = Show_Node(*current);
            // LEAVE is no valid index and has to be sorted out before answers is read. Going to
            // bail ends the loop, even when bail is null.
            current = choice == LEAVE ? bail : current->answers[choice].target;
        } else {
            current = loopback;
        }
        screen.Swap_Buffers();
    }
}

bool Dialogue_Window::Player_Left_Between_Nodes()
{
    bool left = false;
    Talk_Event event;
    while (screen.Poll_Event(event)) {
        if (event.kind == Talk_Event::QUIT) {
            screen.Set_Quit();
        } else if (event.kind == Talk_Event::KEY_DOWN) {
            if (event.key == SDLK_ESCAPE) {
                screen.Set_Quit();
                left = true;
            } else if (Is_Leave_Key(event.key)) {
                left = true;
            }
        }
    }
    return left;
}

int Dialogue_Window::Show_Node(const Conversation_Node& node)
{
    const int answer_count = static_cast<int>(node.answers.size());
    for (;;) {
        screen.Clear();
        screen.Draw_Panel();
        Draw_Node_Text(node.line);
        for (int i = 0; i < answer_count; ++i) {
            // The third answer has i = 2, so it is drawn at y = 420 + 50 * 2 = 520 with the number
            // 3 in front.
            const float y = ANSWER_Y + ANSWER_SPACING * static_cast<float>(i);
            screen.Draw_Text_Coloured(NUMBER_X, y, Int_To_String(i + 1), FONT_SET, FONT_SCALE,
                                      1.0f, 1.0f, 1.0f, 1.0f);
            screen.Draw_Text_Coloured(LABEL_X, y, node.answers[i].label, FONT_SET, FONT_SCALE,
                                      0.5f, 1.0f, 0.5f, 1.0f);
        }

        // Every deciding event overrides the ones before it: the last one wins.
        int decision = UNDECIDED;
        Talk_Event event;
        while (screen.Poll_Event(event)) {
            if (event.kind == Talk_Event::QUIT) {
                screen.Set_Quit();
                decision = LEAVE;
            } else if (event.kind == Talk_Event::KEY_DOWN) {
                // The digit keysyms are consecutive, so key 1 gives 0 and key 3 gives 2. Key 4
                // gives 3, which is outside the range and falls through to the leave keys.
                const int number = event.key - SDLK_1;
                if (number >= 0 && number < CHOOSABLE_ANSWERS) {
                    // A digit without an answer behind it is ignored and leaves an earlier
                    // decision of the same frame standing.
                    if (number < answer_count)
                        decision = number;
                } else if (event.key == SDLK_ESCAPE) {
                    screen.Set_Quit();
                    decision = LEAVE;
                } else if (Is_Leave_Key(event.key)) {
                    decision = LEAVE;
                }
            }
        }

        key_state = screen.Key_State();
        screen.Swap_Buffers();
        if (decision != UNDECIDED)
            return decision;
    }
}

void Dialogue_Window::Draw_Node_Text(const std::string& line)
{
    const std::vector<std::string> pieces = Split_Text(line, LINE_LENGTH);
    for (std::size_t k = 0; k < pieces.size(); ++k)
        screen.Draw_Text_Coloured(LINE_X, LINE_Y + LINE_SPACING * static_cast<float>(k), pieces[k],
                                  FONT_SET, FONT_SCALE, 0.3f, 1.0f, 0.3f, 0.8f);
}
