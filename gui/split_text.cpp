/*
 * Cuts greedily from the left, each round taking the longest piece that ends at a space or,
 * without one, n characters.
 */
#include "gui/split_text.h"

std::vector<std::string> Split_Text(const std::string& text, std::size_t n)
{
    if (n == 0)
        return {text};
    std::vector<std::string> pieces;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = pos + n;
        if (end >= text.size())
            break;
        // Index end itself counts, since a space there follows a full piece: "hello world" with n
        // = 5 gives "hello" and "world".
        const std::size_t space = text.rfind(' ', end);
        if (space == std::string::npos || space < pos) {
            pieces.push_back(text.substr(pos, n));
            pos = end;
        } else {
            pieces.push_back(text.substr(pos, space - pos));
            pos = space + 1;
        }
    }
    pieces.push_back(text.substr(pos, n));
    return pieces;
}
