/*
 * Keeps characters listed in a collision world and moves them against its tiles. Construction
 * joins a world, destruction leaves it and Move_To_World does both, so no list keeps a pointer to
 * a dead character. Move settles x first, then y.
 */
#include "world/character.h"
#include "world/collision_grid.h"

#include "game/collision.h"

std::vector<Body*>& Characters = The_Collision_World.characters;
Character* Local_Character = nullptr;

Character::Character() : Character(The_Collision_World) {}

Character::Character(Collision_World& world_) : world(&world_)
{
    Join(world->characters, *this);
}

Character::Character(const Character& other)
    : Body(other), Drawable(other), Stats(other.Stats), sprites(other.sprites), world(other.world)
{
    Join(world->characters, *this);
}

Character& Character::operator=(const Character& other)
{
    Body::operator=(other);
    Drawable::operator=(other);
    Stats = other.Stats;
    sprites = other.sprites;
    return *this;
}

Character::~Character()
{
    Leave(world->characters, *this);
    if (Local_Character == this)
        Local_Character = nullptr;
}

void Character::Move_To_World(Collision_World& to)
{
    // Rejoining the same world would send the character to the end of its joining order.
    if (&to == world)
        return;
    Leave(world->characters, *this);
    world = &to;
    Join(world->characters, *this);
}

void Character::Move(float dt)
{
    int column = 0;
    if (vx > 0) {
        // With 32-pixel tiles, a wall in column 5 and width 30, x becomes 160 - 30 - 1 = 129: the
        // right edge rests at 159.
        if (Wall_In_Column(x + width + vx * dt, y + FOOT_TOP, column))
            x = float(column * TILE_SIZE) - width - 1;
        else
            x += vx * dt;
    } else if (vx < 0) {
        if (Wall_In_Column(x + vx * dt, y + FOOT_TOP, column))
            x = float((column + 1) * TILE_SIZE);
        else
            x += vx * dt;
    }

    // Tested at the x settled above, so a character stopped sideways can still slide along the
    // wall.
    int row = 0;
    if (vy < 0) {
        if (Wall_In_Row(x, y + vy * dt + FOOT_TOP, row))
            y = float(row * TILE_SIZE + 12); // the foot box top on the tile's lower edge
        else
            y += vy * dt;
    } else if (vy > 0) {
        if (Wall_In_Row(x, y + vy * dt + height, row))
            y = float(row * TILE_SIZE) - height - 1;
        else
            y += vy * dt;
    }
}

bool Character::Is_On_Screen(const Camera_Corner& camera) const
{
    // Edges count: with the camera at 0, x = 800 is still on screen.
    return float(camera.x) <= x + width && x <= float(camera.x + VIEW_WIDTH) &&
           float(camera.y) <= y + height && y <= float(camera.y + VIEW_HEIGHT);
}
