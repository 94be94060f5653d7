/*
 * Limits how often events may happen with buckets that refill over time. Address_Rate finds or
 * makes the bucket of an address and lets it decide. Refills are worked out from the time passed
 * whenever a bucket is asked, so no timer runs; callers pass in the present time in milliseconds.
 */
#include "net/address_rate.h"

#include <algorithm>

Rate_Bucket::Rate_Bucket(uint32_t per_span, uint64_t span_ms, uint64_t now_ms)
    : per_span(per_span), span_ms(std::max<uint64_t>(span_ms, 1)), left(per_span), at_ms(now_ms)
{
}

double Rate_Bucket::Left(uint64_t now_ms) const
{
    // With 5 per 1000 ms, 200 ms add 200 * 5 / 1000 = 1 event. A time before at_ms adds nothing.
    const double refilled = now_ms > at_ms ? double(now_ms - at_ms) * per_span / double(span_ms) : 0;
    return std::min<double>(per_span, left + refilled);
}

bool Rate_Bucket::Take(uint64_t now_ms)
{
    left = Left(now_ms);
    // Never moves back, or the same stretch of time would refill the bucket twice.
    at_ms = std::max(at_ms, now_ms);
    if (left < 1.0)
        return false;
    left -= 1.0;
    return true;
}

bool Address_Rate::Can_Take(uint32_t address, uint64_t now_ms) const
{
    auto found = buckets.find(address);
    return found == buckets.end() ? per_span >= 1 : found->second.Can_Take(now_ms);
}

bool Address_Rate::Unused(uint32_t address, uint64_t now_ms) const
{
    auto found = buckets.find(address);
    return found == buckets.end() || found->second.Full(now_ms);
}

// Room for at least one address, so Make_Room has an entry to erase when the table is full.
Address_Rate::Address_Rate(uint32_t per_span, uint64_t span_ms, size_t max_addresses)
    : per_span(per_span), span_ms(span_ms), max_addresses(std::max<size_t>(max_addresses, 1))
{
}

bool Address_Rate::Take(uint32_t address, uint64_t now_ms)
{
    auto found = buckets.find(address);
    if (found == buckets.end()) {
        Make_Room(now_ms);
        found = buckets.emplace(address, Rate_Bucket(per_span, span_ms, now_ms)).first;
    }
    return found->second.Take(now_ms);
}

void Address_Rate::Make_Room(uint64_t now_ms)
{
    if (buckets.size() < max_addresses)
        return;
    for (auto it = buckets.begin(); it != buckets.end();)
        it = it->second.Full(now_ms) ? buckets.erase(it) : std::next(it);
    if (buckets.size() < max_addresses)
        return;
    auto oldest = std::min_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
        return a.second.Last_Ms() < b.second.Last_Ms();
    });
    buckets.erase(oldest);
}
