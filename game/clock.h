#pragma once
// The game's only clock: milliseconds of a monotonic counter as an unsigned 32-bit value that
// wraps. Every time stamp (frames, weapon intervals, waiting loops, the wire's time stamps)
// comes from here, so a test can move the whole program's time by installing its own source.
#include <cstdint>

class Clock_Source {
public:
    virtual ~Clock_Source() = default;
    virtual uint32_t Now() const = 0;
};

// The real monotonic clock.
class System_Clock final : public Clock_Source {
public:
    uint32_t Now() const override;
};

// A clock that only moves when told to: for tests.
class Manual_Clock final : public Clock_Source {
public:
    explicit Manual_Clock(uint32_t start = 0) : now(start) {}
    uint32_t Now() const override { return now; }
    void Set(uint32_t ms) { now = ms; }
    void Advance(uint32_t ms) { now += ms; }

private:
    uint32_t now;
};

// A clock that runs with the real one, shifted by a fixed offset (two peers an hour apart).
class Offset_Clock final : public Clock_Source {
public:
    explicit Offset_Clock(uint32_t offset_ms) : offset(offset_ms) {}
    uint32_t Now() const override { return System_Clock().Now() + offset; }

private:
    uint32_t offset;
};

// Now, by the process-wide source.
uint32_t GetTime();

// Milliseconds from stamp to now (by default GetTime()); 0 when the stamp is not in the past.
// Compared as a difference, so a clock that wrapped since the stamp still counts as later.
uint32_t Elapsed_Since(uint32_t stamp, uint32_t now);
uint32_t Elapsed_Since(uint32_t stamp);

// Replaces the process-wide source (nullptr restores the system clock). Not owned.
void Set_Clock_Source(const Clock_Source* source);
const Clock_Source& Current_Clock_Source();
