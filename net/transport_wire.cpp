/*
 * Builds and reads the clock messages and translates between the program's values and the wire's:
 * reliability to ENet flags, disconnect reason to event id, a sender's time stamp to local time.
 * The functions share no state; each answers from its arguments alone.
 */
#include "net/transport_wire.h"

#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/packet.h"

#include <enet/enet.h>

std::vector<uint8_t> Make_Clock_Ping(uint32_t now)
{
    Bit_Stream out;
    out.Write_U8(CLOCK_PING);
    out.Write_U32(now);
    return out.Bytes();
}

std::vector<uint8_t> Make_Clock_Pong(uint32_t echoed, uint32_t now)
{
    Bit_Stream out;
    out.Write_U8(CLOCK_PONG);
    out.Write_U32(echoed);
    out.Write_U32(now);
    return out.Bytes();
}

std::optional<Clock_Message> Read_Clock_Message(const uint8_t* data, size_t length)
{
    Bit_Reader in(data, length);
    uint8_t kind;
    Clock_Message message{};
    // Both kinds start with one byte and a u32, so these five bytes are read before the kind is
    // judged.
    if (!in.Read_U8(kind) || !in.Read_U32(message.sent_clock))
        return std::nullopt;
    if (kind == CLOCK_PING) {
        message.kind = CLOCK_PING;
        return message;
    }
    // A pong needs nine bytes; one of five to eight fails here and ends as nullopt.
    if (kind == CLOCK_PONG && in.Read_U32(message.replier_clock)) {
        message.kind = CLOCK_PONG;
        return message;
    }
    return std::nullopt;
}

std::optional<uint32_t> Enet_Flags_For_Reliability(int reliability)
{
    switch (reliability) {
    case UNRELIABLE:
        return ENET_PACKET_FLAG_UNSEQUENCED;
    case UNRELIABLE_SEQUENCED:
        // Zero is a real answer, distinct from nullopt, so callers must test for presence and not
        // for nonzero flags.
        return 0u;
    case RELIABLE:
    case RELIABLE_ORDERED:
    case RELIABLE_SEQUENCED:
        return ENET_PACKET_FLAG_RELIABLE;
    default:
        return std::nullopt;
    }
}

bool Priority_Flushes_At_Once(int priority)
{
    return priority == SYSTEM_PRIORITY || priority == HIGH_PRIORITY;
}

uint8_t Disconnect_Event_Id(uint32_t reason, bool seen_by_client)
{
    if (reason == DISCONNECT_ON_PURPOSE)
        return ID_DISCONNECTION_NOTIFICATION;
    // On the server, reason 2 falls through to connection lost, as reason 3 does on either side.
    if (reason == DISCONNECT_SERVER_FULL && seen_by_client)
        return ID_NO_FREE_INCOMING_CONNECTIONS;
    return ID_CONNECTION_LOST;
}

void Rewrite_Time_Stamp(uint8_t* data, size_t length, uint32_t offset)
{
    if (length < 5 || data[0] != ID_TIMESTAMP)
        return;
    // In place, byte by byte (little-endian, as Bit_Stream writes it): every stamped arrival
    // passes here, and a stream to write four bytes would cost an allocation each.
    uint32_t remote = 0;
    // The bytes E8 03 00 00 give 1000. The cast comes before the shift so that the top byte cannot
    // overflow a signed int.
    for (size_t i = 0; i < 4; ++i)
        remote |= uint32_t(data[1 + i]) << (8 * i);
    // Unsigned wrap is intended: 1000 with offset 200 gives 800, 100 with offset 300 gives
    // 4294967096.
    const uint32_t local = remote - offset;
    for (size_t i = 0; i < 4; ++i)
        data[1 + i] = uint8_t(local >> (8 * i));
}
