// Who sees whom: a player's moves go only to the players of its map whose view (grown by the
// sight margin) it touches. Every SIGHT_LOOK_MS the world looks who came into or went out of each
// player's sight, and puts its client's picture of them right: one coming into sight is told where it is
// and where it walks (a time-stamped MSGID_PLAYER_MOVING, which the client walks on for its
// transit time) or that it stands there (a known MSGID_PLAYER_ENTERING_YOUR_MAP, which only puts
// it there); one going out of sight is told to stand where it is, beyond the view. So a picture
// out of sight stands still where the server had it then, and it is put right, too, once the
// watcher's own view comes near it. And every FAR_PICTURE_MS each watcher is told where the far
// ones that went on now stand, so that its map overlay's dots of them are at most that old.
#include "server/world/shared_world.h"

#include "game/character_rules.h"
#include "server/world/player_registry.h"
#include "server/world/sight_area.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

bool Touches_Player(const Sight_Box& box, float x, float y)
{
    return Touches(box, x, y, CHARACTER_WIDTH, CHARACTER_HEIGHT);
}

} // namespace

bool Shared_World::In_Sight(const World_Player& watcher, const World_Player& other) const
{
    if (watcher.Map_Id() != other.Map_Id())
        return false;
    const World_Map* map = maps.Find(watcher.Map_Id());
    if (!map)
        return true; // nobody walks there
    return Touches_Player(View_Around(watcher.X(), watcher.Y(), int(map->Pixel_Width()), int(map->Pixel_Height()),
                                      SIGHT_MARGIN),
                          other.X(), other.Y());
}

void Shared_World::Told_Of(World_Player& watcher, const World_Player& other) const
{
    watcher.in_sight.set(other.player_id, In_Sight(watcher, other));
    watcher.told_x[other.player_id] = other.X();
    watcher.told_y[other.player_id] = other.Y();
}

void Shared_World::Tell_Truth(World_Player& watcher, const World_Player& other, uint32_t now)
{
    Bit_Stream stream;
    if (other.Walking()) {
        Write_Time_Stamp(stream, now);
        Write_Message(stream, To_Client::Player_Moving{other.player_id, other.X(), other.Y(),
                                                       Wire_Target(other.body.move_target_x),
                                                       Wire_Target(other.body.move_target_y)});
    } else {
        Write_Message(stream, To_Client::Player_Entering_Your_Map{other.player_id, true, "", other.X(), other.Y()});
    }
    Send_To(watcher, stream); // it may show soon
    watcher.in_sight.set(other.player_id);
}

void Shared_World::Tell_Standing(World_Player& watcher, const World_Player& other)
{
    Bit_Stream stream;
    Write_Message(stream, To_Client::Player_Entering_Your_Map{other.player_id, true, "", other.X(), other.Y()});
    Send_Later(watcher, stream);
    watcher.in_sight.reset(other.player_id);
    watcher.told_x[other.player_id] = other.X();
    watcher.told_y[other.player_id] = other.Y();
}

void Shared_World::Look_Around(uint32_t now)
{
    // By map, in id order on each.
    std::vector<World_Player*>& everyone = walkers;
    everyone.clear();
    players.For_Each([&](World_Player& player) { everyone.push_back(&player); });
    std::sort(everyone.begin(), everyone.end(), [](const World_Player* a, const World_Player* b) {
        return a->Map_Id() != b->Map_Id() ? a->Map_Id() < b->Map_Id() : a->player_id < b->player_id;
    });
    for (auto first = everyone.begin(); first != everyone.end();) {
        const auto last =
            std::find_if(first, everyone.end(), [&](const World_Player* p) { return p->Map_Id() != (*first)->Map_Id(); });
        if (const World_Map* map = maps.Find((*first)->Map_Id()))
            Look_Around(*map, std::span<World_Player* const>(&*first, size_t(last - first)), now);
        first = last;
    }
}

void Shared_World::Look_Around(const World_Map& map, std::span<World_Player* const> there, uint32_t now)
{
    // Every pair of the map at every look, a watcher against all ids at once (sight_lanes.h);
    // one by one only for those who come into or go out of its sight, in id order.
    lane_x.fill(std::numeric_limits<float>::quiet_NaN());
    lane_y.fill(std::numeric_limits<float>::quiet_NaN());
    std::bitset<MAX_PLAYER_IDS> here;
    for (World_Player* player : there) {
        lane_x[player->player_id] = player->X();
        lane_y[player->player_id] = player->Y();
        lane_player[player->player_id] = player;
        here.set(player->player_id);
    }
    const Id_Words present = Words_Of(here);
    const int width = int(map.Pixel_Width()), height = int(map.Pixel_Height());
    Id_Bytes in_near, in_kept, stale;
    for (World_Player* watcher : there) {
        const uint8_t id = watcher->player_id;
        const float x = watcher->X(), y = watcher->Y();
        Touching(View_Around(x, y, width, height, SIGHT_MARGIN), lane_x.data(), lane_y.data(), in_near);
        Touching(View_Around(x, y, width, height, SIGHT_KEEP_MARGIN), lane_x.data(), lane_y.data(), in_kept);
        // Its picture of one out of sight would show where that one no longer is.
        Touching(View_Around(x, y, width, height, SIGHT_MARGIN), watcher->told_x.data(), watcher->told_y.data(),
                 stale);
        const Id_Words sees = Words_Of(watcher->in_sight), knows = Words_Of(watcher->knows);
        const Id_Words near_words = Words_Of(in_near), kept_words = Words_Of(in_kept), stale_words = Words_Of(stale);
        for (size_t word = 0; word < present.size(); ++word) {
            uint64_t others = present[word] & knows[word];
            if (id / 64 == word)
                others &= ~(uint64_t{1} << (id % 64));
            const uint64_t leaving = sees[word] & ~kept_words[word];
            const uint64_t coming = ~sees[word] & (near_words[word] | stale_words[word]);
            for (uint64_t changed = others & (leaving | coming); changed != 0; changed &= changed - 1) {
                const int other = int(64 * word) + std::countr_zero(changed);
                if ((leaving >> (other % 64) & 1) || !in_near[other])
                    Tell_Standing(*watcher, *lane_player[other]);
                else
                    Tell_Truth(*watcher, *lane_player[other], now);
            }
        }
    }
}

void Shared_World::Watchers_Of(const World_Player& player, std::vector<World_Player*>& into)
{
    Audience(player.Map_Id(), player.player_id, into);
    std::erase_if(into, [&](const World_Player* watcher) {
        return watcher == &player || !watcher->in_sight.test(player.player_id);
    });
}

void Shared_World::Tell_Far_Places(uint32_t ms)
{
    // A watcher's turn is its id's share of the round: a full world spreads over every step.
    const uint32_t from = far_round_ms;
    far_round_ms = (far_round_ms + ms) % FAR_PICTURE_MS;
    for (int id = 0; id < MAX_PLAYER_IDS; ++id) {
        const uint32_t turn = uint32_t(id) * FAR_PICTURE_MS / MAX_PLAYER_IDS;
        if ((turn + FAR_PICTURE_MS - from) % FAR_PICTURE_MS >= ms)
            continue;
        if (World_Player* watcher = players.Find(uint8_t(id)))
            Tell_Far_Places(*watcher);
    }
}

void Shared_World::Tell_Far_Places(World_Player& watcher)
{
    const World_Map* map = maps.Find(watcher.Map_Id());
    if (!map)
        return;
    const Sight_Box near = View_Around(watcher.X(), watcher.Y(), int(map->Pixel_Width()), int(map->Pixel_Height()),
                                       SIGHT_MARGIN);
    players.For_Each([&](const World_Player& other) {
        // One coming into sight is the next look's to tell, walking.
        if (&other == &watcher || other.Map_Id() != watcher.Map_Id() || watcher.in_sight[other.player_id] ||
            !watcher.knows[other.player_id] || Touches_Player(near, other.X(), other.Y()))
            return;
        if (std::hypot(other.X() - watcher.told_x[other.player_id], other.Y() - watcher.told_y[other.player_id]) >
            FAR_PICTURE_SLACK)
            Tell_Standing(watcher, other);
    });
}
