/*
 * Carries out on the live game what the message handlers have decoded. Remote players are looked
 * up by id in network.other_players, the local one through The_Player, while hits, misses and
 * deaths go through Get_Player, which can answer either. Shots and bursts are registered with
 * The_World, and sounds go to The_Sound_Board. Methods that change one remote player use at(),
 * which throws std::out_of_range for an unknown id, so Is_Remote_Player has to be asked first.
 */
#include "net/client_game_target.h"

#include "core/sound_board.h"

#include "entities/weapon.h"
#include "entities/hit_burst.h"
#include "entities/miss_text.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "gui/messages.h"
#include "net/local_player_place.h"
#include "net/network.h"
#include "world/camera.h"
#include "world/map.h"
#include "world/world.h"

#include <iostream>

namespace {
constexpr int EFFECT_LAYER = 1;
constexpr int HIT_PARTICLES_PER_DAMAGE = 5;
}

std::ostream& Client_Game_Target::Console()
{
    return std::cout;
}

bool Client_Game_Target::Is_Remote_Player(uint8_t id)
{
    return network.other_players.count(id) > 0;
}

void Client_Game_Target::Add_Remote_Player(const Remote_Player_Record& r)
{
    // try_emplace builds nothing for an id we already have: the old entry stays as it was.
    if (r.walking)
        network.other_players.try_emplace(r.player_id, r.player_id, r.x, r.y, r.name, r.map_id, r.time_stamp, r.vx,
                                          r.vy, r.target_x, r.target_y);
    else
        network.other_players.try_emplace(r.player_id, r.player_id, r.x, r.y, r.name, r.map_id);
}

void Client_Game_Target::Remove_Remote_Player(uint8_t id)
{
    network.other_players.erase(id);
}

// Your_Entering_A_Map calls this before the new map is loaded, so the delay is just stored in
// behind_ms; nothing is moved along the walk yet.
void Client_Game_Target::Set_Remote_Walk(uint8_t id, float x, float y, float vx, float vy, float target_x,
                                         float target_y, uint32_t behind_ms)
{
    Remote_Player& player = network.other_players.at(id);
    player.vx = vx;
    player.vy = vy;
    player.move_target_x = target_x;
    player.move_target_y = target_y;
    player.x = x;
    player.y = y;
    player.behind_ms = behind_ms;
}

void Client_Game_Target::Place_Remote_Player(uint8_t id, float x, float y)
{
    Remote_Player& player = network.other_players.at(id);
    player.x = x;
    player.y = y;
    player.On_Moved();
}

void Client_Game_Target::Set_Remote_Movement(uint8_t id, uint32_t time_stamp, float x, float y, float target_x,
                                             float target_y)
{
    network.other_players.at(id).Set_Movement(time_stamp, x, y, target_x, target_y);
}

// The map id is taken from the local player, since the message is about our map.
void Client_Game_Target::Remote_Player_Enters_Local_Map(uint8_t id, float x, float y)
{
    Remote_Player& player = network.other_players.at(id);
    player.x = x;
    player.y = y;
    player.map_id = The_Player->map_id;
    player.On_Moved();
}

// The entry stays in other_players, so a player who left can come back under the same id without a
// new record.
void Client_Game_Target::Set_Remote_Map(uint8_t id, uint8_t map_id)
{
    network.other_players.at(id).map_id = map_id;
}

uint8_t Client_Game_Target::Local_Map_Id()
{
    return The_Player->map_id;
}

// The order matters: the old map's transient objects go before the new map is loaded, and
// Catch_Up_Players runs once the map and our own place are set.
void Client_Game_Target::Local_Player_Enters_Map(float x, float y, uint8_t map_id)
{
    The_World.Remove_Transient();
    The_Player->map_id = map_id;
    The_Player->On_Moved();
    The_Map->Load_Map(map_id);
    Place_Local_Player(x, y); // on the map it is on
    network.Catch_Up_Players();
    The_Sound_Board.Play(Sound_Effect::Door);
}

void Client_Game_Target::Weapon_Fired(uint8_t shooter_id, uint8_t kind, float spawn_x, float spawn_y, float aim_x,
                                      float aim_y, uint32_t time_stamp)
{
    Remote_Player& shooter = network.other_players.at(shooter_id);
    // No weapon for this kind means no shot and no sound. Otherwise one shot may make several
    // projectiles, and each is registered.
    Weapon* weapon = shooter.Weapon_Of(kind);
    if (!weapon)
        return;
    for (Game_Object* projectile : weapon->Make_Shot(shooter, spawn_x, spawn_y, aim_x, aim_y, time_stamp))
        The_World.Register(projectile, EFFECT_LAYER);
    The_Sound_Board.Play_At(Shot_Sound(kind), spawn_x, spawn_y);
}

void Client_Game_Target::Player_Hit(uint8_t id, uint16_t damage)
{
    Player* who = network.Get_Player(id);
    who->Take_Damage(damage);
    // Screen position of the centre, truncated toward zero.
    const int x = static_cast<int>(who->x + who->width * 0.5f - float(Camera_X));
    const int y = static_cast<int>(who->y + who->height * 0.5f - float(Camera_Y));
    // The burst grows with the damage: 3 points give 5 * 3 = 15 particles.
    The_World.Register(new Hit_Burst(x, y, HIT_PARTICLES_PER_DAMAGE * damage), EFFECT_LAYER);
    // A hit on us is played without a position; a hit on another player is played from that
    // player's centre.
    if (who == The_Player)
        The_Sound_Board.Play(Sound_Effect::Hit_You);
    else
        The_Sound_Board.Play_At(Sound_Effect::Hit_Other, who->x + who->width * 0.5f, who->y + who->height * 0.5f);
}

void Client_Game_Target::Player_Missed(uint8_t id)
{
    Player* who = network.Get_Player(id);
    The_World.Register(new Miss_Text(who->x, who->y), EFFECT_LAYER);
}

void Client_Game_Target::Player_Died(uint8_t id, float respawn_x, float respawn_y)
{
    Player* who = network.Get_Player(id);
    // Our own move goes through Place_Local_Player, as on entering a map; another player's
    // coordinates are simply overwritten. Restored health and On_Moved follow for both.
    if (who == The_Player) {
        Place_Local_Player(respawn_x, respawn_y);
    } else {
        who->x = respawn_x;
        who->y = respawn_y;
    }
    who->Restore_Health();
    who->On_Moved();
    if (who == The_Player)
        The_Sound_Board.Play(Sound_Effect::Death);
}

void Client_Game_Target::Chat_Message(uint8_t speaker_id, uint32_t time, const std::string& text, bool over_head,
                                      float r, float g, float b)
{
    The_Messages->Add_Chat_Message(speaker_id, time, text, over_head, r, g, b);
    The_Sound_Board.Play(Sound_Effect::Chat);
}

void Client_Game_Target::Chat_Text(const std::string& text, float r, float g, float b)
{
    The_Messages->Add_Chat_Text(text, r, g, b);
}
