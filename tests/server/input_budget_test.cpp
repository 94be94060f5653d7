// One player's input is held to budgets by kind: a loud client is cut to its budget of chat lines
// or moves, as its listener hears it, and thrown out when it goes on; a client a little over a
// budget (a person clicking fast) is only cut; the others play on. The server runs in-process on
// the game's clock, which the test moves packet by packet.
#include "server/desks/input_budget.h"
#include "tests/server/in_process_server.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class Input_Budgets : public ::testing::Test {
protected:
    Input_Budgets() { Set_Clock_Source(&clock); }
    ~Input_Budgets() override { Set_Clock_Source(nullptr); }

    // Accounts loud, ear and near (password "secret") with their characters on the spawn.
    static void Make_Players(In_Process_Server& world)
    {
        static const std::string hash = Hash_Password("secret").value_or("");
        for (const char* name : {"loud", "ear", "near"}) {
            world.store->Create_Account({name, "", "", ""}, hash);
            std::string character = name;
            character[0] = char(character[0] - 'a' + 'A');
            world.store->Create_Character(world.store->Find_Account(name)->id, character, {0, 320, 224}, 100);
        }
    }

    // What waits in the outbox leaves within its LATER_MS.
    void Pass_Outbox_Wait(In_Process_Server& world)
    {
        for (uint32_t waited = 0; waited <= 2 * World_Outbox::LATER_MS; waited += 10) {
            clock.Advance(10);
            world.server->Tick();
        }
    }

    Manual_Clock clock{1'000'000};
};

Bytes Chat_Line(int i)
{
    return Bytes_Of(To_Server::Chat_Text{"loud " + std::to_string(i)});
}

// To and fro beside the spawn, so the mover stays in everyone's view.
Bytes Move_Order(int i)
{
    return Bytes_Of(To_Server::Player_Moving{320, 224, uint16_t(i % 2 ? 340 : 300), 224});
}

TEST_F(Input_Budgets, ALoudClientIsCutToItsBudgetAndThrownOutWhenItGoesOn)
{
    const Input_Budget_Limits budget;
    const struct {
        const char* what;
        std::function<Bytes(int)> packet;
        uint8_t heard_id;
        uint32_t per_second, budget_per_second, seconds;
        bool thrown_out;
    } cases[] = {
        {"55 chat lines a second", Chat_Line, MSGID_CHAT_TEXT, 55, budget.chat_lines_per_second, 2, true},
        {"10 x the move budget", Move_Order, MSGID_PLAYER_MOVING, 10 * budget.moves_per_second,
         budget.moves_per_second, 2, true},
        {"5 chat lines a second", Chat_Line, MSGID_CHAT_TEXT, 5, budget.chat_lines_per_second, 4, false},
        {"15 moves a second", Move_Order, MSGID_PLAYER_MOVING, 15, budget.moves_per_second, 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        In_Process_Server world;
        Make_Players(world);
        const Peer_Id loud = world.Player_In_World("loud", "Loud");
        const Peer_Id ear = world.Player_In_World("ear", "Ear");
        const Peer_Id near = world.Player_In_World("near", "Near");
        world.server->Tick();
        world.link.Drain();

        const uint32_t began = GetTime();
        const uint32_t sent = c.per_second * c.seconds;
        uint32_t heard = 0, thrown_after_ms = 0;
        for (uint32_t i = 0; i < sent && !world.link.closed.count(loud); ++i) {
            clock.Advance(1000 / c.per_second);
            world.Deliver(loud, c.packet(int(i)));
            world.server->Tick();
            if (world.link.closed.count(loud))
                thrown_after_ms = GetTime() - began;
        }
        Pass_Outbox_Wait(world);
        for (const Bytes& bytes : world.link.Take_All(ear)) {
            Bit_Reader in(bytes.data(), bytes.size());
            Message_Header header;
            heard += Read_Header(in, header) && header.id == c.heard_id;
        }

        const double seconds = (c.thrown_out ? thrown_after_ms : GetTime() - began) / 1000.0;
        EXPECT_LE(heard, c.budget_per_second * (1 + seconds) + 1) << "over " << seconds << " s";
        if (c.thrown_out) {
            EXPECT_EQ(world.link.closed[loud], uint32_t(DISCONNECT_REFUSED));
            // Well before the packet budget of 60 a second would have caught it.
            EXPECT_GT(thrown_after_ms, 0u);
            EXPECT_LT(thrown_after_ms, 1000u);
            EXPECT_GE(heard, c.budget_per_second);
        } else {
            EXPECT_EQ(world.link.closed.count(loud), 0u);
            EXPECT_GE(heard, c.budget_per_second * c.seconds);
        }
        // Nobody else is harmed: the listener still speaks, and its neighbour hears it.
        world.Deliver(ear, Bytes_Of(To_Server::Chat_Text{"still here"}));
        Pass_Outbox_Wait(world);
        bool still_heard = false;
        while (auto line = world.link.Next_Of<To_Client::Chat_Text>(near))
            still_heard = still_heard || line->text == "still here";
        EXPECT_EQ(world.link.closed.count(ear) + world.link.closed.count(near), 0u);
        EXPECT_TRUE(still_heard);
    }
}

} // namespace

namespace {

// Fan-out depends on the crowd: what is over it is dropped until it refills, never held against
// the client, however long it goes on.
TEST(Input_Budget, FanOutDropsInputUntilItRefillsAndNeverThrowsOut)
{
    const Input_Budget_Limits limits;
    Input_Budget budget(limits, 0);
    ASSERT_EQ(budget.Take(Input_Kind::Chat_Line, 0), Input_Budget::Verdict::Taken);
    budget.Charge_Fan_Out(limits.fan_out_per_second + 500, 0);
    for (uint64_t ms = 0; ms < 250; ms += 50) {
        SCOPED_TRACE(ms);
        EXPECT_EQ(budget.Take(Input_Kind::Move, ms), Input_Budget::Verdict::Over_Fan_Out);
    }
    EXPECT_EQ(budget.Take(Input_Kind::Move, 300), Input_Budget::Verdict::Taken);
}

} // namespace
