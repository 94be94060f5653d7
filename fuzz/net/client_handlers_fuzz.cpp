// Any bytes as what the client's code does with a server packet: the reply readers of the six
// front-end exchanges, and the in-game handlers over a game that knows every odd player id.
// Nothing may crash or read outside the bytes; a reader may not make up more than the packet
// could hold; every handler either handles the message or names its report.
#include "net/bit_reader.h"
#include "game/clock.h"
#include "net/exchange_replies.h"
#include "net/game_message_handlers.h"
#include "net/game_message_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <streambuf>

namespace {

struct Null_Buffer : std::streambuf {
    int overflow(int c) override { return c; }
};

// Odd ids are known; every change is accepted and forgotten.
struct Any_Game : Game_Message_Target {
    std::ostream& Console() override { return console; }
    bool Is_Remote_Player(uint8_t id) override { return id % 2 == 1; }
    void Add_Remote_Player(const Remote_Player_Record& record) override
    {
        if (record.name.size() > 255)
            std::abort();
    }
    void Remove_Remote_Player(uint8_t id) override { Check_Known(id); }
    void Set_Remote_Walk(uint8_t id, float, float, float, float, float, float, uint32_t) override { Check_Known(id); }
    void Place_Remote_Player(uint8_t id, float, float) override { Check_Known(id); }
    void Set_Remote_Movement(uint8_t id, uint32_t, float, float, float, float) override { Check_Known(id); }
    void Remote_Player_Enters_Local_Map(uint8_t id, float, float) override { Check_Known(id); }
    void Set_Remote_Map(uint8_t id, uint8_t) override { Check_Known(id); }
    uint8_t Local_Map_Id() override { return 0; }
    void Local_Player_Enters_Map(float, float, uint8_t) override {}
    void Weapon_Fired(uint8_t shooter, uint8_t kind, float, float, float, float, uint32_t) override
    {
        Check_Known(shooter);
        if (kind > 2)
            std::abort();
    }
    void Player_Hit(uint8_t, uint16_t) override {}
    void Player_Missed(uint8_t) override {}
    void Player_Died(uint8_t, float, float) override {}
    void Chat_Message(uint8_t, uint32_t, const std::string& text, bool, float, float, float) override { Check_Text(text, 255); }
    void Chat_Text(const std::string& text, float, float, float) override { Check_Text(text, 1023); }

    // The handlers may only act on players they have been told are known.
    void Check_Known(uint8_t id)
    {
        if (!Is_Remote_Player(id))
            std::abort();
    }
    static void Check_Text(const std::string& text, size_t most)
    {
        if (text.size() > most)
            std::abort();
    }

    Null_Buffer nothing;
    std::ostream console{&nothing};
};

constexpr int EXCHANGE_COUNT = 6;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int mode = data[0] % (EXCHANGE_COUNT + 1);
    const uint8_t* packet = data + 1;
    const size_t length = size - 1;
    if (mode < EXCHANGE_COUNT) {
        const Exchange_Packet reading = Read_Exchange_Packet(static_cast<Exchange>(mode), packet, length);
        // A count is one byte; a welcome record takes at least its ten fixed bytes (a name cut
        // short is empty and takes none).
        if (reading.names.size() > 255 || reading.welcome.players.size() * 10 > length)
            std::abort();
        return 0;
    }
    if (length < 1)
        return 0;
    Bit_Reader stream(packet + 1, length - 1);
    Any_Game game;
    const Manual_Clock clock(0);
    Handle_Game_Message(packet[0], stream, 0, clock, game);
    if (stream.Position() > length - 1)
        std::abort();
    return 0;
}
