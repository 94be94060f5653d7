#pragma once
// One connection's share of the log: the lines it causes count against its address's share and,
// once it has logged in, its account's (log_allowance.h), so that reconnecting buys no new lines.
// A line goes out only when every share it counts against has room. A connection without shares
// (the trusted address) is not limited.
#include "server/world/log_allowance.h"

#include <memory>
#include <optional>
#include <string>

class Warning_Limit {
public:
    Warning_Limit() = default;
    explicit Warning_Limit(std::shared_ptr<Log_Share> address) : address(std::move(address)) {}

    void Set_Account(std::shared_ptr<Log_Share> share) { account = std::move(share); }

    // The line to log now; nothing when a share it counts against is used up (it is held back
    // there, and told in that share's summary). also: one more share the line is about (the
    // account a login names, before it is logged in).
    std::optional<std::string> Admit(const std::string& text, uint32_t now_ms, Log_Share* also = nullptr);

private:
    std::shared_ptr<Log_Share> address, account;
};
