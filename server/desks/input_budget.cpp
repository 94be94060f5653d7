/*
 * Judges inputs against a budget per kind and one fan-out balance that all kinds share. Take only
 * reads that balance; Charge_Fan_Out lowers it once the deliveries are counted.
 */
#include "server/desks/input_budget.h"

#include <algorithm>

Input_Budget::Kind_Budget::Kind_Budget(uint32_t per_second, uint64_t now_ms)
    : budget(per_second, 1000, now_ms), patience(2 * per_second, 2000, now_ms)
{
}

Input_Budget::Input_Budget(Input_Budget_Limits limits, uint64_t now_ms)
    : limits(limits), moves(limits.moves_per_second, now_ms), shots(limits.shots_per_second, now_ms),
      chat(limits.chat_lines_per_second, now_ms), fan_out_left(limits.fan_out_per_second), fan_out_at_ms(now_ms)
{
}

Input_Budget::Kind_Budget& Input_Budget::Of(Input_Kind kind)
{
    return kind == Input_Kind::Move ? moves : kind == Input_Kind::Shot ? shots : chat;
}

uint32_t Input_Budget::Per_Second(Input_Kind kind) const
{
    return kind == Input_Kind::Move   ? limits.moves_per_second
           : kind == Input_Kind::Shot ? limits.shots_per_second
                                      : limits.chat_lines_per_second;
}

double Input_Budget::Fan_Out_Left(uint64_t now_ms) const
{
    // A now_ms before the last charge refills nothing; the unsigned difference would wrap to a
    // huge refill.
    const double refilled = now_ms > fan_out_at_ms ? double(now_ms - fan_out_at_ms) * limits.fan_out_per_second / 1000.0 : 0;
    return std::min<double>(limits.fan_out_per_second, fan_out_left + refilled);
}

Input_Budget::Verdict Input_Budget::Take(Input_Kind kind, uint64_t now_ms)
{
    Kind_Budget& of = Of(kind);
    // Only inputs the budget refused draw on patience, so Gone_On takes both running out.
    if (!of.budget.Take(now_ms))
        return of.patience.Take(now_ms) ? Verdict::Over_Budget : Verdict::Gone_On;
    if (Fan_Out_Left(now_ms) <= 0)
        return Verdict::Over_Fan_Out;
    return Verdict::Taken;
}

void Input_Budget::Charge_Fan_Out(uint64_t deliveries, uint64_t now_ms)
{
    // May go below zero: at 1000 a second, 1500 deliveries from full leave -500, and Take refuses
    // until more than 500 ms have passed.
    fan_out_left = Fan_Out_Left(now_ms) - double(deliveries);
    // Moving back would refill the same time twice.
    fan_out_at_ms = std::max(fan_out_at_ms, now_ms);
}
