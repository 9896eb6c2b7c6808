// Date and time as text to the second, and back. Used for the lives recovery clock, whose texts
// are instants (UTC), so a change of zone or summer time neither gives nor takes lives.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace DateTime {
using TimePoint = std::chrono::system_clock::time_point;

// ToText writes "YYYY-MM-DDTHH:MM:SSZ" (UTC). FromText reads that, and the local time
// "YYYY-MM-DD HH:MM:SS" that earlier versions wrote, as it was read then.
std::string ToText(TimePoint t);
std::optional<TimePoint> FromText(const std::string& text);
std::string NowText();
TimePoint Now();
// Whether a moment this many seconds after 1970 lies in the years a text can name (1900 to 2200).
bool Holds(double secondsSinceEpoch);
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
