/*
 * Supplies the current time and turns time points into text and back, to the second. Now prefers
 * the pinned time, then the installed source, then the system clock. An unset date is
 * TimePoint::min() as a value and UnsetText as text, and both conversions map one to the other.
 * FromText gives nullopt for text it cannot read, which SecondsBetween turns into zero.
 */
#include "platform/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

namespace {
std::optional<DateTime::TimePoint>& Fixed() {
    static std::optional<DateTime::TimePoint> fixed;
    return fixed;
}
DateTime::NowSource& Source() {
    static DateTime::NowSource source;
    return source;
}
}  // namespace

namespace DateTime {
const std::string& UnsetText() {
    static const std::string text = "0001-01-01 00:00:00";
    return text;
}

TimePoint Now() {
    if (Fixed()) return *Fixed();
    return Source() ? Source()() : std::chrono::system_clock::now();
}
// The previous pin is handed back so that nested users can restore it when they finish.
std::optional<TimePoint> SetNowForTests(std::optional<TimePoint> fixed) { return std::exchange(Fixed(), fixed); }
NowSource SetNowSource(NowSource source) { return std::exchange(Source(), std::move(source)); }

std::string ToText(TimePoint t) {
    if (t == TimePoint::min()) return UnsetText();
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string NowText() { return ToText(Now()); }

std::optional<TimePoint> FromText(const std::string& text) {
    // Year 1 lies outside what the clock's nanoseconds can hold: the unset date is the earliest point.
    if (text == UnsetText()) return TimePoint::min();
    // "2026-06-01T12:00:00Z" is an instant; "2026-06-01 12:00:00", the form once written, local time.
    const bool utc = text.size() == 20 && text[10] == 'T' && text[19] == 'Z';
    const bool local = text.size() == 19 && text[10] == ' ';
    if (!utc && !local) return std::nullopt;
    int y, mo, d, h, mi, s, consumed = 0;
    const char* format = utc ? "%4d-%2d-%2dT%2d:%2d:%2dZ%n" : "%4d-%2d-%2d %2d:%2d:%2d%n";
    // The %n is not among the six counted fields. It leaves consumed at 0 unless the whole format
    // matched, and comparing it with the length rejects leftover characters.
    if (std::sscanf(text.c_str(), format, &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        consumed != static_cast<int>(text.size()))
        return std::nullopt;
    // Outside these years the clock's nanoseconds would overflow: such a text is no date.
    if (y < 1900 || y > 2200) return std::nullopt;
    // Second 60 is allowed, as in a leap second; the conversion carries it into the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Lets mktime decide whether summer time applied on that date; 0 would read summer times as
    // standard time. It matters only for the local form.
    tm.tm_isdst = -1;
    std::time_t tt = utc ? timegm(&tm) : std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1)) return std::nullopt;
    return std::chrono::system_clock::from_time_t(tt);
}

// Both ends are included, while NaN and the infinities are refused.
bool Holds(double secondsSinceEpoch) {
    // 1900-01-01 and 2200-12-31, the years a text may name.
    return std::isfinite(secondsSinceEpoch) && secondsSinceEpoch >= -2208988800.0 && secondsSinceEpoch <= 7289654399.0;
}

double SecondsBetween(const std::string& from, TimePoint to) {
    auto f = FromText(from);
    // The unset text does parse, to the earliest time point, and subtracting that would overflow,
    // so it is caught here. Otherwise the result is negative when `to` lies before `from`.
    if (!f || from == UnsetText()) return 0.0;
    return std::chrono::duration<double>(to - *f).count();
}
}  // namespace DateTime
