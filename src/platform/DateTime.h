// Local date and time as text to the second, and back. Used for the lives recovery clock.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace DateTime {
using TimePoint = std::chrono::system_clock::time_point;

// Text is "YYYY-MM-DD HH:MM:SS" in local time; FromText accepts exactly what ToText writes.
std::string ToText(TimePoint t);
std::optional<TimePoint> FromText(const std::string& text);
std::string NowText();
TimePoint Now();
// The text of the smallest date (year 1, 1 January, midnight): no date set.
const std::string& UnsetText();
// Seconds from `from` to `to`, with fractions; the unset date counts as `to`.
double SecondsBetween(const std::string& from, TimePoint to);
// Tests pin the clock; nullopt restores the real one. Hands back the pin it replaces.
std::optional<TimePoint> SetNowForTests(std::optional<TimePoint> fixed);
// The wall clock itself is replaceable, so tests and `tapfall drive` can run it on game time and
// move it; an empty source restores the system clock. A pinned time (above) wins over both.
using NowSource = std::function<TimePoint()>;
NowSource SetNowSource(NowSource source);  // hands back the source it replaces
}  // namespace DateTime
