// zorva_contact_sheet OUTPUT.png: draws the game's art through the game's own drawing code (every
// image, sprite frames plain and translucent, text in both sets at several scales and colours)
// in three 800 x 600 pages, reads them back and writes them one under the other as a PNG. It
// fails unless each picture the pages claim to show shows where it is claimed.
// Run it on a display (scripts/with-xvfb); it works in a scratch folder that links data/.
#include "core/engine.h"
#include "graphics/font.h"
#include "graphics/image_description.h"
#include "graphics/sprite_sheet.h"
#include "graphics/texture.h"
#include "tests/support/test_window.h"
#include "tools/art/canvas.h"
#include "tools/art/png_file.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
// What a page claims to show and where. Every claim is drawn once more left out: a claim whose
// rectangle looks the same without it (nothing drawn, a blank image, drawn elsewhere) or shows
// one flat colour (an image that failed to load) fails the sheet.
struct Claim_Of_Page {
    std::string what;
    int x, y, w, h;
};
std::vector<Claim_Of_Page> claims; // the current page's
size_t next_claim = 0;
long left_out = -1; // the claim drawn without, or -1

void Claim(const std::string& what, float x, float y, float w, float h, const std::function<void()>& draw)
{
    const size_t index = next_claim++;
    if (index == claims.size())
        claims.push_back({what, int(x), int(y), int(w), int(h)});
    if (long(index) != left_out)
        draw();
}

void Show(const std::string& path, float x, float y, float w, float h)
{
    Claim(path, x, y, w, h, [&] { Draw_Texture(Get_Texture(path), x, y, w, h); });
}

constexpr float GREEN[4] = {0.2f, 1.0f, 0.2f, 1.0f};

void Fill(float x, float y, float w, float h, float r, float g, float b, float a = 1.0f)
{
    Draw_Texture_Coloured(0, x, y, w, h, r, g, b, a);
}

void Caption(const Font& font, float x, float y, const char* text)
{
    font.Draw_Text_Coloured(x, y, text, 0, 0.65f, 0.75f, 0.75f, 0.8f, 1.0f);
}

// Page 1: the front end: logo, every button in both states, the check boxes and the font.
void Draw_Front_End(const Font& font)
{
    Show("images/misc/logo.png", 10, 10, 275, 300);
    const char* buttons[] = {"ok", "cancel", "login", "create_account", "quit", "new", "delete", "create"};
    for (int i = 0; i < 8; ++i) {
        const float x = 300.0f + static_cast<float>(i % 4) * 124.0f;
        const float y = 12.0f + static_cast<float>(i / 4) * 120.0f;
        const std::string base = std::string("images/misc/") + buttons[i];
        Show(base + "1.png", x, y, 120, 50);
        Show(base + "2.png", x, y + 54, 120, 50);
    }
    Caption(font, 300, 242, "normal (1) and mouse-over (2) images, drawn 120 x 50");
    Show("images/misc/ok1.png", 300, 262, 80, 20);
    Show("images/misc/ok2.png", 390, 262, 80, 20);
    Show("images/misc/login1.png", 480, 262, 150, 50);
    Caption(font, 640, 268, "ok at 80 x 20,");
    Caption(font, 640, 282, "login at 150 x 50");

    Show("images/misc/un_checked_box.png", 300, 318, 16, 16);
    font.Draw_Text_Coloured(331, 318, "Remember password", 0, 1.0f, GREEN[0], GREEN[1], GREEN[2], GREEN[3]);
    Show("images/misc/checked_box.png", 600, 318, 16, 16);
    font.Draw_Text_Coloured(631, 318, "Checked", 0, 1.0f, GREEN[0], GREEN[1], GREEN[2], GREEN[3]);

    std::string set;
    for (int k = 32; k < 80; ++k)
        set.push_back(static_cast<char>(k));
    std::string rest;
    for (int k = 80; k < 127; ++k)
        rest.push_back(static_cast<char>(k));
    float y = 342;
    for (unsigned s = 0; s < 2; ++s) {
        font.Draw_Text(10, y, set.c_str(), s);
        font.Draw_Text(10, y + 18, rest.c_str(), s);
        y += 38;
    }
    font.Draw_Text_Coloured(10, 418, "Draw_Text_Coloured 1.2: Welcome to the city!", 0, 1.2f, 0.2f, 1.0f, 0.2f, 1.0f);
    font.Draw_Text_Coloured(10, 442, "Bold set at 1.2 in red: YOU DISCONNECTED", 1, 1.2f, 1.0f, 0.0f, 0.0f, 1.0f);
    font.Draw_Text_Scaled(10, 466, "Draw_Text_Scaled 0.8, over-head chat: hello there!", 0, 0.8f);
    font.Draw_Text_Coloured(10, 482, "Chat line at 0.65 in yellow: [Guide] The keepers live in the five houses.", 0,
                            0.65f, 1.0f, 1.0f, 0.3f, 1.0f);
    font.Draw_Text_Coloured(10, 500, "Scale 2: ZORVA", 0, 2.0f, 0.95f, 0.85f, 0.55f, 1.0f);
    font.Draw_Text_Coloured(420, 500, "Bold 2: ZORVA", 1, 2.0f, 0.95f, 0.85f, 0.55f, 1.0f);
    font.Draw_Text_Coloured(10, 540, "Half transparent text at 1.0", 0, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f);
    font.Draw_Text_Coloured(10, 562, "Scale 1.5 cyan, bold:", 1, 1.5f, 0.3f, 0.9f, 1.0f, 1.0f);
    font.Draw_Text_Coloured(470, 562, "0123456789 !?", 0, 1.5f, 0.3f, 0.9f, 1.0f, 1.0f);
}

void Draw_Glow(unsigned particle, float x, float y, float w, float h, float r, float g, float b, float a)
{
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    Draw_Texture_Coloured(particle, x, y, w, h, r, g, b, a);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Page 2: in the world: characters on the ground, the translucent overlay under a roof, the
// target marker, projectiles with their glow, and the HUD with health bar and chat.
void Draw_In_Game(const Font& font)
{
    Fill(0, 0, 800, 500, 0.34f, 0.55f, 0.24f);
    for (int i = 0; i < 12; ++i)
        Fill(static_cast<float>(i * 67 % 780), static_cast<float>(i * 151 % 480), 40, 24, 0.24f, 0.42f, 0.18f);
    Fill(0, 190, 800, 40, 0.59f, 0.46f, 0.31f); // a dirt road

    Sprite_Sheet player, npc;
    player.Load("images/player/player");
    npc.Load("images/enemy/enemy");
    Caption(font, 20, 10, "player and NPC frames 0-3 (down, up, left, right)");
    for (int f = 0; f < 4; ++f) {
        const float x = 20.0f + 30.0f * static_cast<float>(f);
        Claim("player frame " + std::to_string(f), x, 30, 19, 37, [&] { player.Draw_Frame(f, x, 30); });
        Claim("NPC frame " + std::to_string(f), x + 130, 30, 19, 37, [&] { npc.Draw_Frame(f, x + 130, 30); });
    }
    glPushMatrix();
    glTranslatef(20, 80, 0);
    glScalef(3, 3, 1);
    for (int f = 0; f < 4; ++f) {
        player.Draw_Frame(f, 22.0f * static_cast<float>(f), 0);
        npc.Draw_Frame(f, 92.0f + 22.0f * static_cast<float>(f), 0);
    }
    glPopMatrix();

    // The overlay: under a roof the player shows through at 40 %.
    Caption(font, 530, 10, "under a roof");
    player.Draw_Frame(0, 545, 40);
    Fill(530, 50, 80, 40, 0.62f, 0.24f, 0.18f);
    Fill(530, 50, 80, 4, 0.44f, 0.16f, 0.12f);
    Claim("the player under the roof", 545, 50, 19, 27, [&] { player.Draw_Frame_Translucent(0, 545, 40); });
    player.Draw_Frame(3, 650, 40);
    player.Draw_Frame_Translucent(3, 690, 40);
    Caption(font, 630, 100, "plain, translucent");

    // Target marker around an NPC and around another player.
    const unsigned target = Get_Texture("images/target.png");
    npc.Draw_Frame(0, 420, 250);
    Claim("the target marker over the NPC", 420 - 6, 250 - 4, 44, 62, [&] { Draw_Texture(target, 420 - 6, 250 - 4, 44, 62); });
    player.Draw_Frame(2, 500, 250);
    Claim("the target marker over the player", 500 - 6, 250 - 4, 44, 62, [&] { Draw_Texture(target, 500 - 6, 250 - 4, 44, 62); });
    Fill(495, 233, 32 * 0.6f, 10, 1.0f, 0.2f, 0.2f, 0.5f); // another player's health bar
    Caption(font, 400, 320, "target marker 44 x 62");

    // Projectiles as the game draws them: bullets, and a rocket with its glow behind the nose.
    const unsigned rocket = Get_Texture("images/bullets/rocket.png");
    const unsigned particle = Get_Texture("images/bullets/particle.png");
    for (int i = 0; i < 3; ++i)
        Show("images/bullets/bullet.png", 80.0f + 30.0f * static_cast<float>(i), 280, 5, 5);
    Caption(font, 60, 300, "bullets 5 x 5");
    for (int i = 0; i < 3; ++i) {
        const float x = 90.0f + 90.0f * static_cast<float>(i), y = 340;
        Draw_Glow(particle, x - 16, y, 16, 8, 0.4f, 0.3f, 0.2f, 0.8f);
        Show("images/bullets/rocket.png", x, y, 16, 8);
    }
    glPushMatrix();
    glTranslatef(300, 420, 0);
    glScalef(4, 4, 1);
    Draw_Glow(particle, -16, 0, 16, 8, 0.45f, 0.35f, 0.2f, 0.9f);
    Draw_Texture(rocket, 0, 0, 16, 8);
    glPopMatrix();
    Caption(font, 60, 360, "rockets 16 x 8 with the glow");
    Claim("the orange glow", 620, 330, 64, 64, [&] { Draw_Glow(particle, 620, 330, 64, 64, 1.0f, 0.6f, 0.2f, 1.0f); });
    Claim("the blue glow", 670, 360, 48, 48, [&] { Draw_Glow(particle, 670, 360, 48, 48, 0.3f, 0.6f, 1.0f, 1.0f); });
    Caption(font, 600, 420, "particle glow, tinted");
    font.Draw_Text_Scaled(380, 220, "hello there!", 0, 0.8f);

    // The HUD as the game lays it out.
    Show("images/misc/new_gui.png", 0, 500, 800, 100);
    Draw_Texture_Coloured(0, 585, 515, 73, 15, 1.0f, 0.2f, 0.2f, 0.8f);
    font.Draw_Text(700, 0, "FPS:240", 0);
    font.Draw_Text(575, 0, "PING:12", 0);
    Fill(35, 510, 450, 55, 0.1f, 0.1f, 0.1f, 0.85f);
    const char* lines[] = {"Welcome to ZORVA!", "Guide: Talk to the keepers in the houses.", "Ann: anyone up for the arena?",
                           "You hit Bob for 8 points.", "Bob: nice shot"};
    const float colours[5][3] = {{0.2f, 1.0f, 0.2f}, {1.0f, 1.0f, 0.4f}, {1, 1, 1}, {1.0f, 0.4f, 0.4f}, {1, 1, 1}};
    for (int k = 0; k < 5; ++k)
        font.Draw_Text_Coloured(35, 510.0f + 10.0f * static_cast<float>(k), lines[k], 0, 0.65f, colours[k][0],
                                colours[k][1], colours[k][2], 1.0f);
    Fill(35, 565, 450, 18, 0.5f, 0.5f, 0.5f, 0.8f);
    font.Draw_Text_Coloured(35, 570, "see you there_", 0, 0.65f, 1, 1, 1, 1);
    Fill(492, 525, 15, 15, 0.4f, 0.3f, 0.4f, 0.9f);
    Fill(492, 545, 15, 15, 0.4f, 0.3f, 0.4f, 0.9f);
}

// The first frame of the layout file's entry called name, as a sheet over the GUI atlas.
Sprite_Frame Gui_Entry(const std::string& name)
{
    std::ifstream in("images/misc/gui.txt");
    std::string label, entry;
    int count = 0, w = 0, h = 0;
    in >> label >> count >> label >> w >> label >> h;
    for (int i = 0; i < count; ++i) {
        float l, t, r, b;
        in >> label >> entry >> label >> l >> label >> t >> label >> r >> label >> b;
        if (entry == name) {
            std::ostringstream description;
            description << "W " << w << " H " << h << " N 1 n " << entry << " l " << l << " t " << t << " r " << r
                        << " b " << b;
            return Read_Image_Description(description.str()).at(0);
        }
    }
    std::fprintf(stderr, "zorva_contact_sheet: images/misc/gui.txt has no entry %s\n", name.c_str());
    std::exit(1);
}

// Page 3: a conversation as the dialogue window shows it.
void Draw_Dialogue(const Font& font)
{
    Sprite_Sheet gui;
    gui.texture = Get_Texture("images/misc/gui.png");
    gui.frames = {Gui_Entry("Chat_GUI"), Gui_Entry("Small_Chat_GUI")};
    const Sprite_Frame& window = gui.frames[0];
    Claim("the dialogue window", 0, 0, window.width, window.height, [&] { gui.Draw_Frame(0, 0, 0); });
    const char* text[] = {"Welcome, traveller. I keep the", "old library of this house. What", "brings you here?"};
    for (int k = 0; k < 3; ++k)
        font.Draw_Text_Coloured(215, 65.0f + 30.0f * static_cast<float>(k), text[k], 0, 1.2f, 0.3f, 1.0f, 0.3f, 0.8f);
    const char* answers[] = {"Tell me about the city.", "Where can I find a weapon?", "Goodbye."};
    for (int i = 0; i < 3; ++i) {
        const std::string number = std::to_string(i + 1);
        const float y = 420.0f + 50.0f * static_cast<float>(i);
        font.Draw_Text_Coloured(25, y, number.c_str(), 0, 1.2f, 1, 1, 1, 1);
        font.Draw_Text_Coloured(70, y, answers[i], 0, 1.2f, 0.5f, 1.0f, 0.5f, 1.0f);
    }
}

Canvas Read_Screen();

// Draws a page from a cleared screen and reads it back.
Canvas Draw_Page(void (*page)(const Font&), const Font& font)
{
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    next_claim = 0;
    page(font);
    Canvas drawn = Read_Screen();
    SDL_GL_SwapBuffers();
    return drawn;
}

Canvas Read_Screen()
{
    std::vector<uint8_t> rgba(SCREEN_WIDTH * SCREEN_HEIGHT * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Canvas page(SCREEN_WIDTH, SCREEN_HEIGHT);
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH + x) * 4];
            page.Set(x, y, Colour{p[0], p[1], p[2], 255});
        }
    return page;
}
}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva_contact_sheet OUTPUT.png\n");
        return 2;
    }
    const std::string output = std::filesystem::absolute(argv[1]).string();
    Test_Engine();
    Font font;
    font.Load();
    void (*pages[])(const Font&) = {Draw_Front_End, Draw_In_Game, Draw_Dialogue};
    Canvas sheet(SCREEN_WIDTH, SCREEN_HEIGHT * 3);
    bool as_claimed = true;
    for (int i = 0; i < 3; ++i) {
        claims.clear();
        const Canvas page = Draw_Page(pages[i], font);
        sheet.Copy(page, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, SCREEN_HEIGHT * i);
        for (size_t k = 0; k < claims.size(); ++k) {
            left_out = long(k);
            const Canvas without = Draw_Page(pages[i], font);
            left_out = -1;
            const Claim_Of_Page& c = claims[k];
            int changed = 0;
            std::vector<Colour> colours;
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) {
                    const Colour shown = page.Get(x, y);
                    if (shown == without.Get(x, y))
                        continue;
                    ++changed;
                    if (colours.size() < 2 && std::find(colours.begin(), colours.end(), shown) == colours.end())
                        colours.push_back(shown);
                }
            // Small things (a bullet) may be one colour; anything larger is a picture.
            const bool flat = c.w * c.h >= 256 && colours.size() < 2;
            if (changed * 20 < c.w * c.h || flat) {
                std::fprintf(stderr, "zorva_contact_sheet: page %d: %s changes %d of the %d pixels of (%d, %d, %d x %d)%s\n",
                             i + 1, c.what.c_str(), changed, c.w * c.h, c.x, c.y, c.w, c.h, flat ? " in one colour" : "");
                as_claimed = false;
            }
        }
    }
    std::string error;
    const std::vector<uint8_t> png = Encode_Png(sheet, error);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    if (png.empty() || !out) {
        std::fprintf(stderr, "zorva_contact_sheet: cannot write %s %s\n", output.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s\n", output.c_str());
    return as_claimed ? 0 : 1;
}
