#pragma once
// So many events per address in a span of time (connection attempts a second, accounts an
// hour): a bucket per address holding that many, refilled evenly over the span. The table is
// bounded: when it is full, addresses whose bucket has filled up again are forgotten first, then
// the one heard from longest ago.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

// So many events in a span, refilled evenly over it: one bucket, for a count of its own (the
// checks on one account an hour, the accounts made in all an hour) or one address's in the table.
class Rate_Bucket {
public:
    Rate_Bucket(uint32_t per_span, uint64_t span_ms, uint64_t now_ms);

    // One event now; false when the bucket is empty (the event is over the rate).
    bool Take(uint64_t now_ms);
    // Whether Take would succeed now.
    bool Can_Take(uint64_t now_ms) const { return Left(now_ms) >= 1.0; }
    // Whether it is full again (a table may forget it).
    bool Full(uint64_t now_ms) const { return Left(now_ms) >= per_span; }
    uint64_t Last_Ms() const { return at_ms; }

private:
    double Left(uint64_t now_ms) const;

    uint32_t per_span;
    uint64_t span_ms;
    double left;
    uint64_t at_ms;
};

class Address_Rate {
public:
    Address_Rate(uint32_t per_span, uint64_t span_ms, size_t max_addresses = 10'000);

    // One event from address now; false when its bucket is empty (the event is over the rate).
    bool Take(uint32_t address, uint64_t now_ms);
    // Whether Take would succeed now; whether the address has used none of its bucket lately.
    bool Can_Take(uint32_t address, uint64_t now_ms) const;
    bool Unused(uint32_t address, uint64_t now_ms) const;
    size_t Tracked() const { return buckets.size(); }

private:
    void Make_Room(uint64_t now_ms);

    uint32_t per_span;
    uint64_t span_ms;
    size_t max_addresses;
    std::unordered_map<uint32_t, Rate_Bucket> buckets;
};
