/*
 * Loads the interface's images, font and layout, and passes chat and text drawing on to the
 * objects that do the work. The constructor publishes the object through The_Messages, which the
 * text boxes use to draw. A character's message goes into the chat window's history and, when
 * wanted, in short pieces into a list for its sender, which Age_Chat_Items later thins by time.
 */
#include "gui/messages.h"

#include "core/whole_file.h"
#include "graphics/texture.h"
#include "gui/gui_layout.h"
#include "gui/speaker_name.h"
#include "gui/split_text.h"
#include "game/clock.h"


Messages* The_Messages = nullptr;

namespace {
constexpr const char* HUD_IMAGE = "images/misc/new_gui.png";
constexpr const char* FONT_IMAGE = "images/misc/font.png";
constexpr const char* GUI_IMAGE = "images/misc/gui.png";
constexpr const char* GUI_LAYOUT_FILE = "images/misc/gui.txt";
}

Messages::Messages()
{
    persistent = false;
    // Members are built before this body runs, so the chat window's constructor cannot yet reach
    // this object through The_Messages.
    The_Messages = this;
    hud_texture = Get_Texture(HUD_IMAGE);
    font.texture = Get_Texture(FONT_IMAGE);
    Build_Font();
    // Must come before the layout is read, because each layout widget copies this texture name.
    gui_texture = Get_Texture(GUI_IMAGE);
    Read_GUI_Layout_File();
}

Messages::~Messages()
{
    // Another Messages may have taken over the pointer since; it then stays as it is.
    if (The_Messages == this)
        The_Messages = nullptr;
}

void Messages::Read_GUI_Layout_File()
{
    // A file that cannot be opened simply gives no widgets.
    Apply_GUI_Layout(Read_Whole_File(GUI_LAYOUT_FILE).value_or(""));
}

void Messages::Apply_GUI_Layout(const std::string& layout_text)
{
    const GUI_Layout layout = Read_GUI_Layout(layout_text);
    const float atlas_width = static_cast<float>(layout.atlas_width);
    const float atlas_height = static_cast<float>(layout.atlas_height);
    for (const GUI_Layout_Entry& entry : layout.entries) {
        // Built in place, since a Widget cannot be copied. Map entries do not move, so pointers
        // from Find_GUI_Widget survive later insertions.
        Widget& widget = GUI_Widgets[entry.name];
        widget.name = entry.name;
        widget.texture = gui_texture;
        widget.width = entry.right - entry.left;
        widget.height = entry.bottom - entry.top;
        // Pixels become fractions of the atlas: with a width of 256, edges 64 and 128 give u =
        // 0.25 and u_span = 0.25.
        widget.u = entry.left / atlas_width;
        widget.v = entry.top / atlas_height;
        widget.u_span = widget.width / atlas_width;
        widget.v_span = widget.height / atlas_height;
        widget.x = 0.0f;
        widget.y = 0.0f;
    }
}

Widget* Messages::Find_GUI_Widget(const std::string& name)
{
    const auto found = GUI_Widgets.find(name);
    return found == GUI_Widgets.end() ? nullptr : &found->second;
}

void Messages::Add_Chat_Text(const std::string& text, float r, float g, float b)
{
    chat_window.Add_Line(text, r, g, b);
}

void Messages::Add_Chat_Message(uint8_t sender_id, uint32_t time, const std::string& text, bool over_head,
                                float r, float g, float b)
{
    const std::string name = Speaker_Name(sender_id);
    chat_window.Add_Line(name + ": " + text, r, g, b);
    if (!over_head)
        return;
    std::list<Chat_Item>& items = Chat_Items[sender_id];
    // The pieces share one time stamp, so they expire together.
    for (std::string& piece : Split_Text(text, CHAT_ITEM_WIDTH))
        items.push_back(Chat_Item{sender_id, time, std::move(piece)});
}

void Messages::Age_Chat_Items(uint32_t now)
{
    // The unsigned difference stays right when the clock wraps past zero. An age of exactly 5000
    // is kept, 5001 is dropped.
    for (auto& [owner, items] : Chat_Items)
        items.remove_if([now](const Chat_Item& item) { return now - item.time > CHAT_ITEM_LIFETIME_MS; });
}

void Messages::Build_Font()
{
    font.Build_Font(font.texture);
}

void Messages::Draw_Text(float x, float y, const char* text, unsigned set)
{
    font.Draw_Text(x, y, text, set);
}

void Messages::Draw_Text_Scaled(float x, float y, const char* text, unsigned set, float scale)
{
    font.Draw_Text_Scaled(x, y, text, set, scale);
}

void Messages::Draw_Text_Coloured(float x, float y, const char* text, unsigned set, float scale, float red,
                                  float green, float blue, float alpha)
{
    font.Draw_Text_Coloured(x, y, text, set, scale, red, green, blue, alpha);
}
