/*
 * Turns layout text into entries by chained stream extraction, where the first failed read ends
 * the parse.
 */
#include "gui/gui_layout.h"

#include <sstream>

GUI_Layout Read_GUI_Layout(std::string_view text)
{
    std::istringstream in{std::string(text)};
    std::string label;
    int count = 0;
    GUI_Layout layout;
    if (!(in >> label >> count >> label >> layout.atlas_width >> label >> layout.atlas_height))
        return layout;

    for (int i = 0; i < count; ++i) {
        GUI_Layout_Entry entry;
        // An entry is appended only after all ten tokens were read, so a truncated one is dropped
        // whole.
        if (!(in >> label >> entry.name >> label >> entry.left >> label >> entry.top >> label >> entry.right
                 >> label >> entry.bottom))
            break;
        layout.entries.push_back(std::move(entry));
    }
    return layout;
}
