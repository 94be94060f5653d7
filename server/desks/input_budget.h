#pragma once
// What one player's input may be worth a second, by kind: moves, shots and chat lines, each a
// bucket holding one second's budget, and the deliveries to other clients they cause (fan-out).
// The game's own client sends at most 2 moves a second with the button held and a person's
// clicks (about 10 a second at the most), at most 5.4 shots a second (the burst gun every 300 ms,
// and the other two weapons' own intervals when cycled), and a chat line per Return typed: the
// default budgets leave it room and nothing more.
//
// What is over budget is dropped. A client that goes on past a budget by more than that budget
// again (its patience: twice the budget, refilled at the budget) is to be thrown out; a person
// clicking at twice the budget never is. Fan-out depends on the crowd, not on the client, so
// what is over it is dropped but never held against the client.
#include "net/address_rate.h"

#include <cstdint>

struct Input_Budget_Limits {
    uint32_t moves_per_second = 10;
    uint32_t shots_per_second = 6;
    uint32_t chat_lines_per_second = 3;
    uint32_t fan_out_per_second = 2000; // messages to other clients; 254 listeners see ~8 moves
};

enum class Input_Kind { Move, Shot, Chat_Line };

class Input_Budget {
public:
    enum class Verdict {
        Taken,
        Over_Budget,  // dropped: over its kind's budget
        Over_Fan_Out, // dropped: what it took before reached too many others
        Gone_On,      // dropped, and past its patience: to be thrown out
    };

    explicit Input_Budget(Input_Budget_Limits limits = {}, uint64_t now_ms = 0);

    Verdict Take(Input_Kind kind, uint64_t now_ms);
    // The deliveries to others that taken input caused; while they exceed the fan-out budget
    // (one second's worth, refilled at it), input is dropped.
    void Charge_Fan_Out(uint64_t deliveries, uint64_t now_ms);
    uint32_t Per_Second(Input_Kind kind) const;
    uint32_t Fan_Out_Per_Second() const { return limits.fan_out_per_second; }
    // How much of its fan-out budget its input has used lately (what has not refilled yet).
    double Fan_Out_Used(uint64_t now_ms) const { return limits.fan_out_per_second - Fan_Out_Left(now_ms); }

private:
    struct Kind_Budget {
        Rate_Bucket budget, patience;
        Kind_Budget(uint32_t per_second, uint64_t now_ms);
    };
    Kind_Budget& Of(Input_Kind kind);
    double Fan_Out_Left(uint64_t now_ms) const;

    Input_Budget_Limits limits;
    Kind_Budget moves, shots, chat;
    double fan_out_left;
    uint64_t fan_out_at_ms;
};
