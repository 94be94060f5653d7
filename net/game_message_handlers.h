#pragma once
// The in-game message handlers: one per message id the server sends during play, each acting
// on the message the catalogue's reader fills (message_catalogue.h) and telling the target what
// changed. Their fatal reports stand in one table, by message id.
// Bytes in, changes and an answer out: a read past the end or bytes left unread give the text
// of the fatal report that ends the client; the caller reports it. Nothing here ends the
// program, so a fuzz target can feed it anything.
#include <cstdint>
#include <optional>
#include <string>

class Bit_Reader;
class Clock_Source;
class Game_Message_Target;

// stream is positioned after the message id; time_stamp is the message's in our clock (0 when
// it had none); clock tells the time at handling, read only by the handlers that need it (the
// chat and the map change: moves and shots, the most of what arrives, do without). Answers the
// fatal report's text, if any. Bits the handler leaves unread without a report of its own are
// the caller's to test.
std::optional<std::string> Handle_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t time_stamp,
                                               const Clock_Source& clock, Game_Message_Target& target);
