/*
 * Passes the text on to The_Messages, which must exist by then.
 */
#include "screens/screen_text.h"

#include "gui/messages.h"

void Draw_Screen_Text(float x, float y, const std::string& text, float scale, Text_Colour colour)
{
    The_Messages->Draw_Text_Coloured(x, y, text.c_str(), 0, scale, colour.r, colour.g, colour.b, colour.a);
}
