/*
 * Keeps another player's character in step with the server's reports. The constructors and
 * Set_Movement store position and walk, with any delay in behind_ms; Catch_Up turns that delay
 * into walking, and Update then advances one Time_Step per pass. A player constructed in mid-walk
 * needs a separate Catch_Up call, while Set_Movement makes it itself.
 */
#include "entities/remote_player.h"

#include "core/console_line.h"
#include "core/frame_time.h"
#include "game/clock.h"
#include "world/camera.h"
#include "game/catch_up.h"
#include "world/health_bar.h"

#include <iostream>

Remote_Player::Remote_Player(uint8_t id, float x_, float y_, const std::string& name_, uint8_t map_id_)
{
    Set_Identity(id, x_, y_, name_, map_id_);
}

Remote_Player::Remote_Player(uint8_t id, float x_, float y_, const std::string& name_, uint8_t map_id_,
                             uint32_t timestamp, float vx_, float vy_, float target_x, float target_y)
{
    // Set_Identity clears the velocity and the target, so it has to run before the walk is filled
    // in.
    Set_Identity(id, x_, y_, name_, map_id_);
    vx = vx_;
    vy = vy_;
    move_target_x = target_x;
    move_target_y = target_y;
    behind_ms = Time_On_The_Wire(timestamp, GetTime());
}

void Remote_Player::Set_Identity(uint8_t id, float x_, float y_, const std::string& name_, uint8_t map_id_)
{
    player_id = id;
    x = x_;
    y = y_;
    name = name_;
    map_id = map_id_;
    vx = vy = 0.0f;
    move_target_x = move_target_y = -1.0f;
}

void Remote_Player::Set_Movement(uint32_t timestamp, float x_, float y_, float target_x, float target_y)
{
    x = x_;
    y = y_;
    // A target on the centre has no direction: the player stands where it was reported.
    if (!Order_Walk(target_x, target_y))
        On_Moved();
    // Replaces any delay not yet walked instead of adding to it, because x and y were just reset
    // to the reported place.
    behind_ms = Time_On_The_Wire(timestamp, GetTime());
    (Console_Line() << behind_ms << " <--- how many MS it took to get a player moving message from him\n"
                    << x << "  " << y << " <--- X,Y we get when receiving another players movement message\n")
        .Write_To(std::cout);
    Catch_Up();
}

void Remote_Player::Catch_Up()
{
    Catch_Up_Walk(World(), *this, behind_ms);
    // Cleared so that a second call does not walk the same delay again.
    behind_ms = 0;
}

bool Remote_Player::Update()
{
    Move(Time_Step);
    return true;
}

void Remote_Player::Draw()
{
    if (The_Player == nullptr || map_id != The_Player->map_id || !Is_On_Screen({Camera_X, Camera_Y}))
        return;
    sprites.Draw_Frame(Direction_Frame(), x - float(Camera_X), y - float(Camera_Y));
    Draw_Health_Bar(*this);
}
