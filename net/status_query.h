#pragma once
// The status query server lists and monitors send to a game server's UDP port (docs/server.md):
// a datagram of STATUS_QUERY padded to at least STATUS_QUERY_MIN bytes, answered with
// STATUS_ANSWER and a JSON object, never longer than the query.
#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr std::string_view STATUS_QUERY{"\xFF\xFF\xFF\xFF" "status", 10};
constexpr std::string_view STATUS_ANSWER{"\xFF\xFF\xFF\xFF" "status ", 11};
constexpr size_t STATUS_QUERY_MIN = 512;
// Answers to one address a second, at most: a forged source gets no flood either.
constexpr uint32_t STATUS_ANSWERS_PER_SECOND = 3;
