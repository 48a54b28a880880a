#pragma once

#include <QDateTime>

#include <cstdint>

namespace zanvo {

// The calendar time, in the local zone.
QDateTime CurrentDateTime();
// Milliseconds from an arbitrary start; never goes back.
int64_t GetTickCount();

// Stops both clocks, with the calendar at `time`; only AdvanceClock moves them until ReleaseClock.
void FixClock(const QDateTime& time);
void AdvanceClock(int64_t milliseconds);
void ReleaseClock();

constexpr int kRandomMax = 32767;

// The program-wide sequence, 0 to kRandomMax. It starts from the system's entropy unless a seed is set.
int NextRandom();
// A seed for a private generator, drawn from the same sequence.
uint32_t NextRandomSeed();
void SetRandomSeed(uint32_t seed);

} // namespace zanvo
