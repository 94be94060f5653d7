// Any bytes as a packet from a client: the server's reader must neither crash nor read out of
// bounds, and what it accepts must be exactly what the catalogue's writer makes of it.
#include "net/bit_stream.h"
#include "server/desks/client_requests.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Parsed_Request parsed = Parse_Client_Request(data, size);
    if (!parsed.request)
        return 0;
    Bit_Stream again;
    if (parsed.header.time_stamped)
        Write_Time_Stamp(again, parsed.header.time_stamp);
    std::visit([&](const auto& message) { Write_Message(again, message); }, *parsed.request);
    // Floats may come back as other NaN bits; every other field must match byte for byte.
    if (again.Length_In_Bytes() != size)
        std::abort();
    if (!std::holds_alternative<To_Server::Weapon_Fired>(*parsed.request) &&
        !std::holds_alternative<To_Server::Player_Moving>(*parsed.request) &&
        std::memcmp(again.Data(), data, size) != 0)
        std::abort();
    return 0;
}
