#pragma once
// The GUI layout file "images/misc/gui.txt": named areas of the GUI atlas "images/misc/gui.png".
// Whitespace-separated tokens; line breaks mean nothing. Every value follows exactly one label
// word, which is read and ignored, so a file may call its values what it likes:
//
//   label count    label atlas_width    label atlas_height        (decimal integers)
//   count times:
//     label name   label left   label top   label right   label bottom
//                  (name: a word, case-sensitive; edges: decimal reals, atlas pixels)
//
// Shared with the fuzzers: no window needed.
#include <string>
#include <string_view>
#include <vector>

struct GUI_Layout_Entry {
    std::string name;
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

struct GUI_Layout {
    int atlas_width = 0;
    int atlas_height = 0;
    std::vector<GUI_Layout_Entry> entries; // in file order; names may repeat
};

// Reading stops at the first missing token or a value that is not a number: the entries read
// completely before it are kept, and an unreadable header gives no entries. A count larger than
// the entries present allocates nothing extra; a count of 0 or less gives none.
GUI_Layout Read_GUI_Layout(std::string_view text);
