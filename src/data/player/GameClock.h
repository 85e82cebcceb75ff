#pragma once
// The player's calendar: the device's local date and time, and the one text form in which the
// game writes dates ("2026-12-26") and date-times ("2026-12-26 08:04:43") into the save file and
// into per-day preference keys. The form is fixed and independent of the locale, so a key written
// on one day is found again on the same day whatever the device's language.
//
// Tests and tools set a fixed "now" instead of the real clock.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace GameClock {

// A wall-clock moment of the device's time zone, to the second.
using DateTime = std::chrono::local_seconds;
using Date = std::chrono::year_month_day;

DateTime Now();
Date Today();

// Replaces the real clock; nothing goes back to it.
void SetNow(std::optional<DateTime> fixed);

std::string DateText(Date date);
std::string DateTimeText(DateTime moment);
// Nothing when the text is not exactly in the form above or names no real day or time.
std::optional<Date> ParseDate(std::string_view text);
std::optional<DateTime> ParseDateTime(std::string_view text);

// Convenience for building moments: MakeDateTime(2026, 12, 26, 8, 4, 43).
DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);

} // namespace GameClock
