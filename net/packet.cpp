/*
 * Copies received bytes into a heap packet that owns them, stamped with its time of arrival.
 */
#include "net/packet.h"

#include "game/clock.h"

std::unique_ptr<Packet> Packet::Make(Peer_Id sender, const uint8_t* data, size_t length)
{
    std::unique_ptr<Packet> packet(new Packet);
    packet->sender = sender;
    packet->bytes.assign(data, data + length);
    // Taken after assign, which allocates the storage.
    packet->data = packet->bytes.data();
    packet->length = static_cast<uint32_t>(length);
    packet->bit_size = static_cast<uint32_t>(length * 8);
    packet->arrived_at = GetTime();
    return packet;
}
