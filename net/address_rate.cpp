/*
 * Decides for each event whether its address is still within the rate. Take finds or creates the
 * bucket, refills it through Left for the time that has passed and takes one event out. Make_Room
 * runs only before a new address is added. The caller supplies the time, so nothing here reads a
 * clock.
 */
#include "net/address_rate.h"

#include <algorithm>

// Both are raised to at least 1: Left divides by span_ms, and the table must have room for one
// address.
Address_Rate::Address_Rate(uint32_t per_span, uint64_t span_ms, size_t max_addresses)
    : per_span(per_span), span_ms(std::max<uint64_t>(span_ms, 1)), max_addresses(std::max<size_t>(max_addresses, 1))
{
}

double Address_Rate::Left(const Bucket& bucket, uint64_t now_ms) const
{
    // With per_span 10 and span_ms 1000, 250 ms give back 2.5 events. A now_ms that is not later
    // gives nothing; subtracting it unsigned would wrap to a huge refill.
    const double refilled = now_ms > bucket.at_ms ? double(now_ms - bucket.at_ms) * per_span / double(span_ms) : 0;
    return std::min<double>(per_span, bucket.left + refilled);
}

bool Address_Rate::Take(uint32_t address, uint64_t now_ms)
{
    auto found = buckets.find(address);
    if (found == buckets.end()) {
        Make_Room(now_ms);
        found = buckets.emplace(address, Bucket{double(per_span), now_ms}).first;
    }
    Bucket& bucket = found->second;
    bucket.left = Left(bucket, now_ms);
    // Never moves back, or the same stretch of time would be refilled twice.
    bucket.at_ms = std::max(bucket.at_ms, now_ms);
    // A refusal keeps the fraction: 0.4 left stays and grows towards 1 with the next calls.
    if (bucket.left < 1.0)
        return false;
    bucket.left -= 1.0;
    return true;
}

void Address_Rate::Make_Room(uint64_t now_ms)
{
    if (buckets.size() < max_addresses)
        return;
    // Forgetting a full bucket loses nothing, because a returning address starts with a full one.
    for (auto it = buckets.begin(); it != buckets.end();)
        it = Left(it->second, now_ms) >= per_span ? buckets.erase(it) : std::next(it);
    if (buckets.size() < max_addresses)
        return;
    auto oldest = std::min_element(buckets.begin(), buckets.end(),
                                   [](const auto& a, const auto& b) { return a.second.at_ms < b.second.at_ms; });
    buckets.erase(oldest);
}
