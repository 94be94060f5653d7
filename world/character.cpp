/*
 * Keeps characters enrolled in their collision world and moves them against its tiles.
 * Constructors append to the world's list, the destructor removes, and Move_To_World does both, so
 * the list holds plain pointers to live objects. Move tries each axis through Wall_In_Column or
 * Wall_In_Row and either takes the full step or stops beside the tile.
 */
#include "world/character.h"

#include "core/frame_time.h"
#include "world/camera.h"

#include <algorithm>

Character* Local_Character = nullptr;

namespace {
void Leave(std::vector<Character*>& characters, const Character* c)
{
    const auto it = std::find(characters.begin(), characters.end(), c);
    if (it != characters.end())
        characters.erase(it);
}
}

Character::Character() : Character(The_Collision_World) {}

Character::Character(Collision_World& world_) : world(&world_)
{
    world->characters.push_back(this);
}

Character::Character(const Character& other)
    : Body(other), Drawable(other), Stats(other.Stats), sprites(other.sprites), map_id(other.map_id),
      world(other.world)
{
    world->characters.push_back(this);
}

// The world is left out on purpose: this object stays enrolled where it is, and copying the
// pointer would leave it in one list while naming another.
Character& Character::operator=(const Character& other)
{
    Body::operator=(other);
    Drawable::operator=(other);
    Stats = other.Stats;
    sprites = other.sprites;
    map_id = other.map_id;
    return *this;
}

Character::~Character()
{
    Leave(world->characters, this);
    if (Local_Character == this)
        Local_Character = nullptr;
}

void Character::Move_To_World(Collision_World& to)
{
    if (&to == world)
        return;
    Leave(world->characters, this);
    world = &to;
    world->characters.push_back(this);
}

// column is set whether or not a wall is found. Callers pass y + FOOT_TOP as py, so the last row
// tested is the one at the body's bottom edge, y + height.
bool Character::Wall_In_Column(float px, float py, int& column)
{
    column = static_cast<int>(px) / TILE_SIZE;
    for (int row = static_cast<int>(py) / TILE_SIZE; float(row * TILE_SIZE) <= py + height - FOOT_TOP; ++row) {
        if (world->Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}

bool Character::Wall_In_Row(float px, float py, int& row)
{
    row = static_cast<int>(py) / TILE_SIZE;
    const float right = px + float(static_cast<int>(width));
    for (int column = static_cast<int>(px) / TILE_SIZE; float(column * TILE_SIZE) <= right; ++column) {
        if (world->Tile_Flags(column, row) & TILE_SOLID)
            return true;
    }
    return false;
}

// x is settled before y, and the row test uses the corrected x, so a character pressed against a
// wall still slides along it.
void Character::Move()
{
    const float dt = Time_Step;
    int column = 0;
    if (vx > 0) {
        // Stopping at column 5 puts the right edge at 160 - 1 = 159, outside the tile, since the
        // row test counts an edge that equals the tile's start.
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

    int row = 0;
    if (vy < 0) {
        // Only the box from FOOT_TOP down meets walls, so the head may overlap the tile above.
        // Below row 3, y becomes 108 and the foot box starts at 108 + 20 = 128.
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

bool Character::Is_On_Screen()
{
    return float(Camera_X) <= x + width && x <= float(Camera_X + VIEW_WIDTH) &&
           float(Camera_Y) <= y + height && y <= float(Camera_Y + VIEW_HEIGHT);
}
