#pragma once
// The real game server run in the test's own process over a Recording_Link: packets go in with
// the arrival time the test chooses, and what the server sends is read back from the link.
#include "game/clock.h"
#include "net/transport_wire.h"
#include "server/desks/game_server.h"
#include "server/store/game_store.h"
#include "server/desks/map_spawns.h"
#include "server/store/password_hash.h"
#include "server/world_step.h"
#include "tests/server/recording_link.h"
#include "tests/server/temp_folder.h"
#include "tests/server/test_client.h"
#include "tests/server/test_maps.h"

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class In_Process_Server {
public:
    // The test city has map_tiles x map_tiles tiles, its spawn at (320, 224). The server's options
    // are its defaults but for the extra ones. The store is database (a file or a PostgreSQL
    // URI), else a new SQLite file of the server's own.
    explicit In_Process_Server(Game_Server_Limits limits = {}, int32_t map_tiles = 20,
                               const std::vector<std::string>& extra = {}, const std::string& database = "")
    {
        Write_Test_City(folder.File("cityA.map"), {{"spawn", 320, 224}}, map_tiles);
        std::vector<std::string> args{"--database", database.empty() ? folder.File("zorva.db") : database,
                                      "--data-dir", folder.path.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Parsed_Options parsed = Parse_Server_Options(args, {}, "");
        if (parsed.outcome != Parsed_Options::Outcome::Run)
            throw std::runtime_error(parsed.error);
        std::string error;
        store = Game_Store::Open(parsed.options.database_path, error);
        spawns = Map_Spawns::Load(parsed.options.data_dir, error);
        if (!store || !spawns)
            throw std::runtime_error(error);
        server = std::make_unique<Game_Server>(parsed.options, *store, *spawns, link, limits);
    }

    // A new peer, connected and with its static data (version) sent, both taken in at
    // arrived_at, from the address given.
    Peer_Id Connect(std::optional<uint32_t> arrived_at = std::nullopt, const std::string& from = "127.0.0.1",
                    const std::string& version = CLIENT_VERSION)
    {
        const Peer_Id peer = next_peer++;
        link.addresses[peer] = from;
        Deliver(peer, {ID_NEW_INCOMING_CONNECTION}, arrived_at);
        Bytes static_data{ID_RECEIVED_STATIC_DATA};
        static_data.insert(static_data.end(), version.begin(), version.end());
        static_data.push_back(0);
        Deliver(peer, static_data, arrived_at);
        return peer;
    }
    // As if the transport took it in at arrived_at (GetTime()).
    void Deliver(Peer_Id peer, const Bytes& bytes, std::optional<uint32_t> arrived_at = std::nullopt)
    {
        auto packet = Packet::Make(peer, bytes.data(), bytes.size());
        if (arrived_at)
            packet->arrived_at = *arrived_at;
        server->Handle(*packet);
    }
    // Ticks until a message of that type has been sent to the peer, which it answers.
    template <typename Message> std::optional<Message> Wait_For(Peer_Id peer)
    {
        if (!Step_Until([&] { return !link.Nothing_Of(peer, Message::ID); }))
            return std::nullopt;
        return link.Next_Of<Message>(peer);
    }
    // How long a wait may take in real time before it fails. Only a failing wait lasts that long;
    // it is generous because the password checks (64 MiB each) take seconds apiece on a loaded
    // machine, and eight of them at once missed a 5 s patience at a load of 130.
    static constexpr std::chrono::milliseconds PATIENCE = std::chrono::seconds(60);
    // Ticks until found answers something (a true, a value), which it returns; an empty answer
    // once the patience (real time) is out. Password checks run on the server's threads: their
    // answers come with a later tick. Without a game clock the ticks are a millisecond apart.
    template <typename Found> auto Step_Until(Found found, std::chrono::milliseconds patience = PATIENCE)
    {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        for (;;) {
            if (auto answer = found())
                return answer;
            if (std::chrono::steady_clock::now() >= deadline)
                return decltype(found())();
            server->Tick();
            if (game_clock && server->Password_Jobs_Running() == 0)
                game_clock->Advance(WORLD_STEP_MS);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // When set, the clock the server runs on (installed by the test), moved a world step at each
    // tick while no password check runs: the time the server makes a client wait for passes at
    // once and a check takes none of it, however loaded the machine.
    Manual_Clock* game_clock = nullptr;
    // A peer whose player Hero (account "hero", password "secret", made when missing) is in the
    // world, or the character of another account with that password, made beforehand.
    Peer_Id Player_In_World(const std::string& account = "hero", const std::string& character = "Hero")
    {
        if (account == "hero" && !store->Find_Account("hero"))
            Make_Hero();
        const Peer_Id peer = Connect();
        Deliver(peer, Bytes_Of(To_Server::Login_Request{account, "secret"}));
        if (!Wait_For<To_Client::Login_Request_Reply>(peer))
            throw std::runtime_error("no answer to the login");
        Deliver(peer, Bytes_Of(To_Server::Entering_World_Request{character}));
        if (!Wait_For<To_Client::Welcome_To_The_Game>(peer))
            throw std::runtime_error("no welcome");
        return peer;
    }

    Temp_Folder folder;
    Recording_Link link;
    std::unique_ptr<Game_Store> store;
    std::unique_ptr<Map_Spawns> spawns;
    std::unique_ptr<Game_Server> server;

private:
    void Make_Hero()
    {
        store->Create_Account({"hero", "Ada", "Lovelace", "ada@example.org"}, Hash_Password("secret").value_or(""));
        const auto account = store->Find_Account("hero");
        store->Create_Character(account->id, "Hero", {0, 320, 224}, 100);
    }

    Peer_Id next_peer = 1;
};
