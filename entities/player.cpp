#include "entities/player.h"

#include "core/engine.h"
#include "core/sound_board.h"
#include "entities/bullet_gun.h"
#include "entities/burst_gun.h"
#include "entities/npc.h"
#include "entities/remote_player.h"
#include "entities/rocket_launcher.h"
#include "graphics/texture.h"
#include "game/clock.h"
#include "net/message_senders.h"
#include "net/network.h"
#include "script/script_engine.h"
#include "world/camera.h"
#include "game/collision.h"
#include "world/map.h"
#include "game/tile.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <iostream>

Player* The_Player = nullptr;

namespace {
constexpr uint32_t MOVE_ORDER_REPEAT_MS = 500;
constexpr int TALKING_DISTANCE = 200;
constexpr int TARGETING_DISTANCE = 2;

// Marker quad around a character's rectangle.
constexpr float MARKER_OFFSET_X = 6.0f;
constexpr float MARKER_OFFSET_Y = 4.0f;
constexpr float MARKER_WIDTH = 44.0f;
constexpr float MARKER_HEIGHT = 62.0f;

// In views: one unit is a whole view width across or a whole view height down, so distance 2
// is an ellipse of 1600 x 1000 pixels half-axes around the player.
int Screen_Distance(const Character& a, const Character& b)
{
    const float across = std::fabs(a.x - b.x) * 0.00125f;
    const float down = std::fabs(a.y - b.y) * 0.002f;
    return static_cast<int>(std::sqrt(down * down + across * across));
}

int Ground_Distance(const Character& a, const Character& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

int Health(const Character& c)
{
    const auto it = c.Stats.find(STAT_HEALTH);
    return it == c.Stats.end() ? 0 : it->second;
}

bool Mouse_In_View(int mx, int my)
{
    return mx >= 0 && mx < VIEW_WIDTH && my >= 0 && my < VIEW_HEIGHT;
}
}

Player::Player()
{
    Set_Up();
    target_marker_texture = Get_Texture("images/target.png");
    sprites.Load("images/player/player");
}

Player::Player(const Player& other) : Character(), Game_Object()
{
    Set_Up();
    x = other.x;
    y = other.y;
    // Kept so that a player stored while walking walks on to where it was going.
    vx = other.vx;
    vy = other.vy;
    player_id = other.player_id;
    sprites = other.sprites;
    target_marker_texture = other.target_marker_texture;
    name = other.name;
    move_target_x = other.move_target_x;
    move_target_y = other.move_target_y;
    map_id = other.map_id;
}

void Player::Set_Up()
{
    height = CHARACTER_HEIGHT;
    width = CHARACTER_WIDTH;
    vx = vy = 0.0f;
    Stats[STAT_HEALTH] = FULL_HEALTH;
    Stats[STAT_MAX_HEALTH] = FULL_HEALTH;
    // Kept for the server's character sheet; the client never reads them.
    Stats[2] = 150;
    Stats[3] = 250;
    Stats[4] = 80;
    Stats[5] = 80;
    weapons.push_back(std::make_unique<Bullet_Gun>());
    weapons.push_back(std::make_unique<Burst_Gun>());
    weapons.push_back(std::make_unique<Rocket_Launcher>());
    weapon = weapons.front().get();
}

Player::~Player()
{
    if (The_Player == this)
        The_Player = nullptr;
}

bool Player::Handle_Input()
{
    const Input& input = The_Engine->input;
    int mx = 0;
    int my = 0;
    SDL_GetMouseState(&mx, &my);

    // 1. Weapon cycling.
    if (input.Game_Key_Pressed(SDLK_c) && weapon != nullptr) {
        weapon_index = weapon_index < weapons.size() - 1 ? weapon_index + 1 : 0;
        weapon = weapons[weapon_index].get();
    }

    // 2. Move order: a click, or a held button every half second with a fresh aim point.
    const uint32_t now = GetTime();
    if (input.Mouse_Button_Pressed(SDL_BUTTON_RIGHT) ||
        (input.Mouse_Button_Held(SDL_BUTTON_RIGHT) &&
         static_cast<uint32_t>(now - last_move_order_time) > MOVE_ORDER_REPEAT_MS)) {
        if (Mouse_In_View(mx, my)) {
            Order_Move(mx, my);
            last_move_order_time = now;
        }
    }

    // 3. Firing at the pointer (the weapon keeps its own rate).
    if ((input.Mouse_Button_Pressed(SDL_BUTTON_LEFT) || input.Mouse_Button_Held(SDL_BUTTON_LEFT)) &&
        Mouse_In_View(mx, my))
        weapon->Fire(*this, float(mx + Camera_X), float(my + Camera_Y));

    // 4, 5. Camera, then walking.
    Update_Camera();
    Move(Time_Step);

    // 6, 7. Who can be targeted and talked to.
    Rebuild_Targetable();
    Rebuild_Nearby_Npcs();

    // 8. Next target.
    if (input.Game_Key_Pressed(SDLK_x) && !targetable.empty()) {
        if (target_cycle_index > targetable.size() - 1)
            target_cycle_index = 0;
        target = targetable[target_cycle_index];
        ++target_cycle_index;
    }

    // 9. Next NPC: the same c press that changed the weapon.
    if (input.Game_Key_Pressed(SDLK_c) && !nearby_npcs.empty()) {
        if (npc_cycle_index >= nearby_npcs.size())
            npc_cycle_index = 0;
        selected_npc = nearby_npcs[npc_cycle_index];
        ++npc_cycle_index;
    }

    // 10, 11. The target's marker, and auto-fire at it while z is down.
    const bool target_alive = target != nullptr && !targetable.empty() && Health(*target) > 0;
    if (target_alive)
        Draw_Marker(*target);
    if (input.Game_Key_Down(SDLK_z) && target_alive)
        weapon->Fire(*this, target->x + target->width * 0.5f, target->y + target->height * 0.5f);

    // 12. The selected NPC's marker.
    if (selected_npc != nullptr && !nearby_npcs.empty())
        Draw_Marker(*selected_npc);

    // 13. Talking: t runs the selected NPC's script; a conversation holds the whole game until
    // it ends.
    if (input.Game_Key_Pressed(SDLK_t) && selected_npc != nullptr && !nearby_npcs.empty()) {
        The_Sound_Board.Play(Sound_Effect::Talk);
        if (The_Script_Engine != nullptr)
            The_Script_Engine->Run_Script(selected_npc->Get_Script());
        selected_npc = nullptr;
        // The t was the talk's: the chat line must not take it as its own T.
        The_Engine->input.Forget_Presses();
    }

    return true;
}

void Player::Order_Move(int mouse_x, int mouse_y)
{
    // A click on the player's own centre has no direction: nothing is ordered.
    if (Order_Walk(float(mouse_x + Camera_X), float(mouse_y + Camera_Y)))
        Send_Player_Moving(GetTime(), x, y, move_target_x, move_target_y);
}

void Player::Rebuild_Targetable()
{
    targetable.clear();
    if (The_Network == nullptr) {
        target = nullptr;
        return;
    }
    bool target_still_here = false;
    for (auto& [id, other] : The_Network->other_players) {
        if (other.map_id != map_id)
            continue;
        if (&other == target)
            target_still_here = true;
        if (Screen_Distance(other, *this) < TARGETING_DISTANCE)
            targetable.push_back(&other);
    }
    // A target who walked out of range stays while anyone at all is in range.
    if (targetable.empty() || !target_still_here)
        target = nullptr;
}

void Player::Rebuild_Nearby_Npcs()
{
    nearby_npcs.clear();
    for (Npc* npc : Npcs) {
        if (Ground_Distance(*npc, *this) < TALKING_DISTANCE)
            nearby_npcs.push_back(npc);
    }
    // A map change deletes the old map's NPCs: never keep pointing at one of them.
    const bool selected_exists = std::find(Npcs.begin(), Npcs.end(), selected_npc) != Npcs.end();
    if (nearby_npcs.empty() || !selected_exists)
        selected_npc = nullptr;
}

void Player::Draw_Marker(const Character& on)
{
    Draw_Texture(target_marker_texture, on.x - float(Camera_X) - MARKER_OFFSET_X,
                 on.y - float(Camera_Y) - MARKER_OFFSET_Y, MARKER_WIDTH, MARKER_HEIGHT);
}

Weapon* Player::Weapon_Of(uint8_t kind) const
{
    for (const std::unique_ptr<Weapon>& weapon : weapons)
        if (weapon->Kind() == kind)
            return weapon.get();
    return nullptr;
}

void Player::Move_To_Target(float dt)
{
    Walk(Whole_Milliseconds(dt));
}

int Player::Direction_Frame() const
{
    if (vx < 0)
        return 2;
    if (vx > 0)
        return 3;
    if (vy < 0)
        return 1;
    return 0;
}

void Player::Draw()
{
    sprites.Draw_Frame(Direction_Frame(), x - float(Camera_X), y - float(Camera_Y));
}

void Player::Draw_Overlay()
{
    sprites.Draw_Frame_Translucent(Direction_Frame(), x - float(Camera_X), y - float(Camera_Y));
}

void Draw_Player_Overlay()
{
    if (The_Player != nullptr)
        The_Player->Draw_Overlay();
}

void Player::Update_Camera()
{
    const Camera_Corner corner = The_Map == nullptr ? Camera_Centred_On(x, y)
                                                    : Camera_Following(x, y, The_Map->columns * TILE_SIZE,
                                                                       The_Map->rows * TILE_SIZE);
    Camera_X = corner.x;
    Camera_Y = corner.y;
}

void Player::Take_Damage(int amount)
{
    std::cout << Stats[STAT_HEALTH] << " < -- current health" << '\n';
    std::cout << amount << "   < -- damage done " << '\n';
    Stats[STAT_HEALTH] -= amount;
    std::cout << Stats[STAT_HEALTH] << " < -- current health after damage done" << '\n';
}

void Player::Restore_Health()
{
    Stats[STAT_HEALTH] = Stats[STAT_MAX_HEALTH];
}

std::string Player::Get_Name() const
{
    return name;
}
