#pragma once
// So many events per address in a span of time (connection attempts a second, accounts an
// hour): a bucket per address holding that many, refilled evenly over the span. The table is
// bounded: when it is full, addresses whose bucket has filled up again are forgotten first, then
// the one heard from longest ago.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

class Address_Rate {
public:
    Address_Rate(uint32_t per_span, uint64_t span_ms, size_t max_addresses = 10'000);

    // One event from address now; false when its bucket is empty (the event is over the rate).
    bool Take(uint32_t address, uint64_t now_ms);
    size_t Tracked() const { return buckets.size(); }

private:
    struct Bucket {
        double left;
        uint64_t at_ms;
    };
    double Left(const Bucket& bucket, uint64_t now_ms) const;
    void Make_Room(uint64_t now_ms);

    uint32_t per_span;
    uint64_t span_ms;
    size_t max_addresses;
    std::unordered_map<uint32_t, Bucket> buckets;
};
