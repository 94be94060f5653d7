#pragma once
// Messages: the client's user interface as one object. It owns the font and the text drawing
// every widget goes through, the named GUI images of the layout file, the chat window and the
// chat texts shown over characters' heads. The entry point creates it after the Map, marks it
// persistent and registers it with the World in layer 1, so its pass draws over the map and the
// characters.
#include "graphics/font.h"
#include "gui/chat_item.h"
#include "gui/chat_window.h"
#include "gui/widget.h"
#include "screens/play_keys.h"
#include "world/game_object.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

class Messages : public Game_Object {
public:
    static constexpr uint32_t CHAT_ITEM_LIFETIME_MS = 5000;
    static constexpr std::size_t CHAT_ITEM_WIDTH = 20;

    // The chat window, the HUD texture "images/misc/new_gui.png", the font "images/misc/font.png"
    // and its glyph lists, the GUI atlas "images/misc/gui.png", then the layout file
    // "images/misc/gui.txt" (one that cannot be opened or read gives no widgets).
    Messages();
    // The chat window first, then the over-head texts, then the GUI widgets.
    ~Messages() override;
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    // The in-game pass, the head-up display (screens/hud.cpp): bottom panel, health bar, the
    // weapon in hand, frame rate and ping, the names and over-head texts, the chat window, then
    // the ageing of the over-head texts.
    bool Update() override;

    // The front-end screens (screens/): each runs its own frames until the player leaves it or
    // the quit flag is set, and says where to go next through Game_State.
    void Do_Main_Menu();
    void Do_Login_Screen();
    void Do_Account_Creation_Screen();
    void Do_Character_Selection_Screen();
    void Do_Character_Creation_Screen();
    void Do_Disconnected_Screen();
    void Do_Out_Of_Date_Screen();

    // The layout widget of that name, or nullptr.
    Widget* Find_GUI_Widget(const std::string& name);

    // A system text in the chat window.
    void Add_Chat_Text(const std::string& text, float r, float g, float b);
    // A character's chat line: "name: text" in the chat window and, when over_head, the text in
    // pieces of 20 over the speaker's head, stamped with time.
    void Add_Chat_Message(uint8_t sender_id, uint32_t time, const std::string& text, bool over_head, float r,
                          float g, float b);
    // Drops every over-head text more than 5000 ms older than now; empty lists stay.
    void Age_Chat_Items(uint32_t now);

    // Text drawing (the font's operations, see graphics/font.h).
    void Build_Font();
    void Draw_Text(float x, float y, const char* text, unsigned set);
    void Draw_Text_Scaled(float x, float y, const char* text, unsigned set, float scale);
    void Draw_Text_Coloured(float x, float y, const char* text, unsigned set, float scale, float red,
                            float green, float blue, float alpha);

    // Fills GUI_Widgets from the text of a layout file; a later entry of a name overwrites the
    // fields of the earlier one.
    void Apply_GUI_Layout(const std::string& layout_text);

    std::map<std::string, Widget> GUI_Widgets;
    unsigned hud_texture = 0;
    unsigned gui_texture = 0;
    Font font;
    std::map<uint8_t, std::list<Chat_Item>> Chat_Items; // oldest first in each list
    Chat_Window chat_window;
    Play_Keys play_keys; // m, F1, F12 (screens/play_keys.h)

private:
    void Read_GUI_Layout_File();

    // The HUD's look-up of "Small_Chat_GUI", made on its first pass and kept.
    bool small_chat_looked_up = false;
    Widget* small_chat_widget = nullptr;
};

extern Messages* The_Messages;
