// The header, and every message's writer and reader, made from the message's description.
#include "net/message_catalogue.h"

#include "net/message_fields.h"

// Turns each message's Describe into its writer and reader, and handles the header that stands
// before them. A writer puts down the id and then runs Describe with a Field_Writer; a reader runs
// the same Describe with a Field_Reader, so both follow one field order. A receiver calls
// Read_Header first, picks the message type by the id, and then calls that type's Read_Message.
void Write_Time_Stamp(Bit_Stream& stream, uint32_t time)
{
    stream.Write_U8(ID_TIMESTAMP);
    stream.Write_U32(time);
}

Header_Read Read_Header(Bit_Reader& stream, Message_Header& header, Stamp stamp)
{
    header = Message_Header{};
    if (!stream.Read_U8(header.id))
        return Header_Read::NO_ID;
    // Without a stamp the byte just read is already the id, so the header is complete.
    if (header.id != ID_TIMESTAMP || stamp == Stamp::NOT_EXPECTED)
        return Header_Read::WHOLE;
    header.time_stamped = true;
    if (!stream.Read_U32(header.time_stamp))
        return Header_Read::STAMP_CUT;
    // Replaces the stamp marker held in header.id until now. Only one stamp is taken: a second 23
    // here is handed on as the id.
    if (!stream.Read_U8(header.id))
        return Header_Read::NO_ID_AFTER_STAMP;
    return Header_Read::WHOLE;
}

bool Read_Header(Bit_Reader& stream, Message_Header& header)
{
    return Read_Header(stream, header, Stamp::MAY_COME) == Header_Read::WHOLE;
}

namespace {

// A receiver tells a message by its id alone: in each direction every id is its own, and none is
// one of the transport's.
template <size_t N>
constexpr bool Ids_Are_The_Games_And_Distinct(const uint8_t (&ids)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (ids[i] < FIRST_GAME_MESSAGE_ID)
            return false;
        // Starting at i + 1 meets each pair once: the nine client ids take 36 comparisons.
        for (size_t j = i + 1; j < N; ++j)
            if (ids[i] == ids[j])
                return false;
    }
    return true;
}
// The comma belongs to the macro because the lists put nothing between their entries.
#define MESSAGE_ID(Message) Message::ID,
constexpr uint8_t CLIENT_MESSAGE_IDS[] = {CLIENT_MESSAGES(MESSAGE_ID)};
constexpr uint8_t SERVER_MESSAGE_IDS[] = {SERVER_MESSAGES(MESSAGE_ID)};
#undef MESSAGE_ID
// The directions are checked apart because they share ids, such as MSGID_CHAT_TEXT. An id below
// FIRST_GAME_MESSAGE_ID stops the build here too.
static_assert(Ids_Are_The_Games_And_Distinct(CLIENT_MESSAGE_IDS), "two client messages share an id");
static_assert(Ids_Are_The_Games_And_Distinct(SERVER_MESSAGE_IDS), "two server messages share an id");

template <class Message>
void Write_Described(Bit_Stream& stream, const Message& message)
{
    stream.Write_U8(Message::ID);
    Field_Writer writer(stream);
    Message::Describe(writer, message);
}

template <class Message, class Taken = No_Parts>
bool Read_Described(Bit_Reader& stream, Message& message, const Take_Part<Taken>* take = nullptr)
{
    // A reused message must not keep old values in fields that Describe skips: a chat text of type
    // 1 carries no speaker, so speaker_id stays 0.
    message = Message{};
    Field_Reader<Taken> reader(stream, take);
    Message::Describe(reader, message);
    return reader.Read();
}

} // namespace

#define DEFINE_MESSAGE_IO(Message)                                                                \
    void Write_Message(Bit_Stream& stream, const Message& message)                                \
    {                                                                                             \
        Write_Described(stream, message);                                                         \
    }                                                                                             \
    bool Read_Message(Bit_Reader& stream, Message& message)                                       \
    {                                                                                             \
        return Read_Described(stream, message);                                                   \
    }
// One entry in the lists is enough to define both functions for a message.
CATALOGUE_MESSAGES(DEFINE_MESSAGE_IO)
#undef DEFINE_MESSAGE_IO

bool Read_Message(Bit_Reader& stream, To_Client::Your_Entering_A_Map& message,
                  const Take_Part<To_Client::Map_Player>& take_player)
{
    // The part type is deduced from the callback, and the pointer to it is needed only during this
    // call.
    return Read_Described(stream, message, &take_player);
}

bool Read_Message(Bit_Reader& stream, To_Client::Player_Leaving_Your_Map& message,
                  const Take_Part<uint8_t>& take_player_id)
{
    return Read_Described(stream, message, &take_player_id);
}

bool Read_Message(Bit_Reader& stream, To_Client::Reliability_Test& message, const Take_Part<uint8_t>& take_value)
{
    return Read_Described(stream, message, &take_value);
}

bool Read_Message(Bit_Reader& stream, To_Client::Welcome_To_The_Game& message,
                  const Take_Part<To_Client::Welcome_To_The_Game>& take_head)
{
    // Here the part is the message itself, handed over before its player records are read.
    return Read_Described(stream, message, &take_head);
}
