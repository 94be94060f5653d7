// Chat: a line is said to the players of the speaker's map (the speaker included: a client shows
// its own line only when it comes back), "/w NAME text" whispers to one player and echoes to the
// speaker, "/shout text" reaches every map; "/who" and "/help" are answered to the asker alone,
// as notices. A line is only ever text: nothing in it is run, formatted or looked up but the name
// after "/w".
#include "server/world/shared_world.h"

#include "server/world/name_rules.h"
#include "server/world/player_registry.h"
#include "server/common/server_log.h"

namespace {

const std::string WHISPER = "/w ";
const std::string SHOUT = "/shout ";
const std::string RELIABILITY_TEST = "/reliability";
const std::string WHO = "/who";
const std::string HELP = "/help";

// "1 kill", "2 kills".
std::string Count_Of(int32_t count, const char* thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

bool Starts_With(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// What a client reads whole: at most NAME_LIMIT - 1 bytes, not cut inside a UTF-8 sequence.
std::string Fit(std::string text)
{
    if (text.size() <= NAME_LIMIT - 1)
        return text;
    size_t end = NAME_LIMIT - 1;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

} // namespace

void Shared_World::Say(World_Player& speaker, const std::string& line)
{
    if (line.empty())
        return;
    if (Starts_With(line, WHISPER)) {
        Whisper(speaker, line.substr(WHISPER.size()));
    } else if (Starts_With(line, SHOUT)) {
        Shout(speaker, line.substr(SHOUT.size()));
    } else if (line == WHO) {
        Tell_Who_Is_Online(speaker);
    } else if (line == HELP) {
        Tell_Commands(speaker);
    } else if (line == RELIABILITY_TEST) {
        if (!Is_Operator(speaker.name)) {
            Notice(speaker, CHAT_INFORMATION, "Only an operator can send the reliability test.");
            return;
        }
        To_Client::Reliability_Test test;
        for (size_t i = 0; i < test.values.size(); ++i)
            test.values[i] = uint8_t(i);
        Send_To(players.All(), test);
        Log_Info("operator " + Quoted(speaker.name) + " sent the reliability test to " +
                 std::to_string(players.Count()) + " players");
    } else {
        Audience(speaker.Map_Id(), speaker.player_id, listeners);
        Chat_To(listeners, speaker, CHAT_SAID, line);
    }
}

void Shared_World::Whisper(World_Player& speaker, const std::string& rest)
{
    const size_t space = rest.find(' ');
    const std::string name = rest.substr(0, space);
    const std::string text = space == std::string::npos ? "" : rest.substr(space + 1);
    World_Player* listener = name.empty() ? nullptr : Player_Named(name);
    if (!listener) {
        Notice(speaker, CHAT_INFORMATION, Fit("Nobody called " + name + " is in the world."));
        return;
    }
    if (text.empty())
        return;
    Chat_To({listener}, speaker, CHAT_WHISPER, text);
    if (listener != &speaker)
        Chat_To({&speaker}, speaker, CHAT_WHISPER, text);
}

void Shared_World::Shout(World_Player& speaker, const std::string& text)
{
    if (text.empty())
        return;
    Chat_To(players.All(), speaker, CHAT_SHOUT, text);
}

void Shared_World::Chat_To(const std::vector<World_Player*>& listeners, World_Player& speaker, uint8_t chat_type,
                           const std::string& text)
{
    // A client looks the speaker's name up among the players it knows, and cannot go on without
    // it: to one that never heard of the speaker, the line comes as a notice with the name in it.
    // The others share one packet.
    std::vector<World_Player*>& knowing = knowing_speaker;
    knowing.clear();
    for (World_Player* listener : listeners) {
        if (listener == &speaker || listener->knows.test(speaker.player_id))
            knowing.push_back(listener);
        else
            Notice(*listener, CHAT_INFORMATION, Fit(speaker.name + ": " + text));
    }
    Bit_Stream stream;
    Write_Message(stream, To_Client::Chat_Text{chat_type, speaker.player_id, Fit(text)});
    Send_Later(knowing, stream);
}

void Shared_World::Notice(World_Player& listener, uint8_t chat_type, const std::string& text)
{
    Notice(std::vector<World_Player*>{&listener}, chat_type, text);
}

void Shared_World::Notice(const std::vector<World_Player*>& listeners, uint8_t chat_type, const std::string& text)
{
    Bit_Stream stream;
    Write_Message(stream, To_Client::Chat_Text{chat_type, 0, Fit(text)});
    Send_Later(listeners, stream);
}

void Shared_World::Announce(const std::string& text)
{
    Notice(players.All(), CHAT_NOTICE, text);
}

void Shared_World::Announce(World_Player& listener, const std::string& text)
{
    Notice(listener, CHAT_NOTICE, text);
}

void Shared_World::Tell_Who_Is_Online(World_Player& asker)
{
    const std::vector<World_Player*> online = players.All();
    Notice(asker, CHAT_INFORMATION, "In world " + rules.world_name + ": " + Count_Of(int32_t(online.size()), "player"));
    for (const World_Player* player : online)
        Notice(asker, CHAT_INFORMATION,
               Fit(player->name + " in " + Map_Title(player->Map_Id()) + ", " + Count_Of(player->tally.kills, "kill") +
                   ", " + Count_Of(player->tally.deaths, "death")));
}

void Shared_World::Tell_Commands(World_Player& asker)
{
    static const char* const lines[] = {
        "/who: who is in the world, where, and their kills and deaths",
        "/w NAME text: whisper to one player",
        "/shout text: say it on every map",
        "/help: these lines",
    };
    for (const char* line : lines)
        Notice(asker, CHAT_INFORMATION, line);
    if (Is_Operator(asker.name))
        Notice(asker, CHAT_INFORMATION, "/reliability: send the reliability test to everyone");
}

std::string Shared_World::Map_Title(uint8_t map_id) const
{
    const World_Map* map = maps.Find(map_id);
    return map ? map->title : "map " + std::to_string(map_id);
}

void Shared_World::Set_Operator(const std::string& name, bool on)
{
    if (on)
        operators.insert(Lower_Case(name));
    else
        operators.erase(Lower_Case(name));
}

bool Shared_World::Is_Operator(const std::string& name) const
{
    return operators.count(Lower_Case(name)) != 0;
}
