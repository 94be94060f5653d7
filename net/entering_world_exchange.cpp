// Entering the world with a character: the welcome names us, places us and lists the players
// already on our map; then the map is loaded and play begins.
#include "core/game_state.h"
#include "core/sound_board.h"
#include "entities/player.h"
#include "gui/messages.h"
#include "net/bit_stream.h"
#include "net/clean_world.h"
#include "net/client_game_target.h"
#include "net/local_player_place.h"
#include "net/message_catalogue.h"
#include "net/network.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "net/waiting_screen.h"
#include "world/map.h"

#include <utility>

namespace {
uint32_t entering_world_last_dot = 0;

// Answers where the welcome puts us, taken once the map is loaded.
std::pair<float, float> Welcome(const Exchange_Packet& reading, const std::string& name)
{
    const To_Client::Welcome_To_The_Game& welcome = reading.welcome;
    Start_From_A_Clean_World();
    // The welcome carries no name for us: ours is the one we asked to play.
    The_Player->player_id = welcome.player_id;
    The_Player->name = name;
    The_Player->map_id = welcome.map_id;
    The_Messages->Add_Chat_Text(welcome.welcome_text, 0.0f, 1.0f, 0.0f);
    Client_Game_Target target(*The_Network);
    for (const To_Client::Welcome_Player& player : welcome.players)
        target.Add_Remote_Player(Record_Of(player, welcome.map_id, reading.time_stamp));
    return {welcome.x, welcome.y};
}
}

void Network_Mediator::Send_Entering_World_Request(const std::string& name)
{
    Bit_Stream request;
    Write_Message(request, To_Server::Entering_World_Request{name});
    Send_Request(request);

    Waiting_Screen screen(entering_world_last_dot, "Entering World");
    std::pair<float, float> place;
    for (;;) {
        Waiting_Screen::Clear_And_Poll();
        if (Waiting_Screen::Quit_Asked())
            return;
        screen.Draw_And_Add_Dot(150.0f, 200.0f);
        // Nothing after the welcome is ours: the server's greeting and the first moves may arrive
        // in the same pass, and belong to the in-game handlers.
        while (!screen.done) {
            Packet* packet = The_Network->client->Receive();
            if (packet == nullptr)
                break;
            const Exchange_Packet reading = Take_Packet(Exchange::ENTERING_WORLD, packet);
            Release(packet);
            if (reading.kind == Exchange_Packet::CONNECTION_LOST) {
                Game_State = GAME_STATE_DISCONNECTED;
                return;
            }
            if (reading.kind == Exchange_Packet::WELCOME) {
                place = Welcome(reading, name);
                screen.done = true;
            }
        }
        screen.Swap();
        if (screen.done) {
            The_Sound_Board.Open(); // only play makes a sound
            The_Map->Load_Map(The_Player->map_id);
            Place_Local_Player(place.first, place.second);
            The_Network->Catch_Up_Players(); // the welcome's walkers, on the map they walk on
            Game_State = GAME_STATE_IN_GAME;
            return;
        }
    }
}
