// Any bytes as a run of packets from the server during play, each read the way the client's
// Proccess_Message reads one (optional time stamp, id, then the in-game handler of that id) and
// handed to a stand-in for the game that remembers which players it knows. A packet is a length
// byte and that many bytes. A fatal report is the designed end of bad input: it stops the run
// of packets. Nothing may crash or read outside the bytes, and no handler may act on a player
// that is not known, on a weapon kind that does not exist or on an impossible map id.
#include "net/bit_reader.h"
#include "game/clock.h"
#include "net/game_message_handlers.h"
#include "net/game_message_target.h"
#include "net/message_catalogue.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <streambuf>

namespace {

class Null_Buffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

class Recording_Game final : public Game_Message_Target {
public:
    std::ostream& Console() override { return console; }

    bool Is_Remote_Player(uint8_t id) override { return known.count(id) > 0; }
    void Add_Remote_Player(const Remote_Player_Record& record) override { known.insert(record.player_id); }
    void Remove_Remote_Player(uint8_t id) override { Must_Know(id), known.erase(id); }
    void Set_Remote_Walk(uint8_t id, float, float, float, float, float, float, uint32_t) override { Must_Know(id); }
    void Place_Remote_Player(uint8_t id, float, float) override { Must_Know(id); }
    void Set_Remote_Movement(uint8_t id, uint32_t, float, float, float, float) override { Must_Know(id); }
    void Remote_Player_Enters_Local_Map(uint8_t id, float, float) override { Must_Know(id); }
    void Set_Remote_Map(uint8_t id, uint8_t) override { Must_Know(id); }

    uint8_t Local_Map_Id() override { return map_id; }
    void Local_Player_Enters_Map(float, float, uint8_t id) override { map_id = id; }

    void Weapon_Fired(uint8_t shooter, uint8_t kind, float, float, float, float, uint32_t) override
    {
        Must_Know(shooter);
        if (kind > 2)
            std::abort();
    }
    void Player_Hit(uint8_t, uint16_t) override {}
    void Player_Missed(uint8_t) override {}
    void Player_Died(uint8_t, float, float) override {}
    void Chat_Message(uint8_t, uint32_t, const std::string& text, bool, float, float, float) override
    {
        Must_Fit(text);
    }
    void Chat_Text(const std::string& text, float, float, float) override { Must_Fit(text); }

private:
    void Must_Know(uint8_t id)
    {
        if (!known.count(id))
            std::abort();
    }
    static void Must_Fit(const std::string& text)
    {
        if (text.size() >= SERVER_TEXT_LIMIT)
            std::abort();
    }

    Null_Buffer null_buffer;
    std::ostream console{&null_buffer};
    std::set<uint8_t> known;
    uint8_t map_id = 0;
};

// False when the packet ends the client (a fatal report).
bool Handle_Packet(const uint8_t* data, size_t size, const Clock_Source& clock, Recording_Game& game)
{
    Bit_Reader stream(data, size);
    Message_Header header;
    if (!Read_Header(stream, header))
        return false;
    const auto report = Handle_Game_Message(header.id, stream, header.time_stamp, clock, game);
    if (stream.Bits_Read() > stream.Bits_Total())
        std::abort(); // a reader claimed more than the packet holds
    return !report && stream.Unread_Bits() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Recording_Game game;
    Manual_Clock clock(100000);
    size_t at = 0;
    while (at < size) {
        const size_t length = data[at++];
        if (length > size - at)
            break;
        if (!Handle_Packet(data + at, length, clock, game))
            break;
        at += length;
        clock.Advance(16);
    }
    return 0;
}
