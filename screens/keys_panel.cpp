/*
 * Draws the list of keys as one dark panel with a line of text per entry. The panel's height and
 * the text rows both follow from the list, so a line added there needs no other change.
 * The_Messages must exist before drawing, since the text goes through it.
 */
#include "screens/keys_panel.h"

#include "graphics/texture.h"
#include "gui/messages.h"

namespace {
constexpr float LEFT = 150, TOP = 60, WIDTH = 500, LINE = 22, SCALE = 0.8f;
}

const std::vector<const char*>& Keys_Panel_Lines()
{
    static const std::vector<const char*> lines = {
        "Keys",
        "right button   walk to the pointer",
        "left button    fire at the pointer",
        "c              next weapon / next person nearby",
        "t              talk to the person, or chat",
        "x / z          next target / fire at it",
        "1 / 2          scroll the chat window",
        "m              map of where you are",
        "F2             sound off / on",
        "F12            save a screenshot",
        "F1             close this",
        "Escape         quit the game",
    };
    return lines;
}

void Draw_Keys_Panel()
{
    const std::vector<const char*>& lines = Keys_Panel_Lines();
    // Twelve lines give 12 * 22 + 20 = 284, which leaves 10 above the first row and 10 below the
    // last.
    const float height = LINE * float(lines.size()) + 20;
    Draw_Texture_Coloured(0, LEFT, TOP, WIDTH, height, 0.05f, 0.07f, 0.12f, 0.88f);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first entry is the heading and gets the yellow colour.
        const bool title = i == 0;
        The_Messages->Draw_Text_Coloured(LEFT + 16, TOP + 10 + LINE * float(i), lines[i], 0, SCALE,
                                         title ? 1.0f : 0.93f, title ? 0.85f : 0.94f, title ? 0.2f : 0.97f, 1.0f);
    }
}
