/*
 * Supplies the local date and time and converts them to and from fixed-width text. Now reads the
 * system clock unless SetNow has stored a moment, and Today is that same moment cut down to its
 * day, so both follow a fixed clock together. The parsers check length and separators first, then
 * digits, then calendar and clock ranges, and give nothing at the first mismatch.
 */
#include "data/player/GameClock.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace GameClock {
namespace chr = std::chrono;

namespace {
// The override lives in a function-local static, built on first use, so it can be reached even
// while other globals are still being initialized.
std::optional<DateTime>& Fixed() {
    static std::optional<DateTime> fixed;
    return fixed;
}

// Reads exactly `width` digits at `pos`.
bool ReadNumber(std::string_view text, size_t pos, size_t width, int& out) {
    // The length test comes first, so the loop and from_chars never read past the view.
    if (pos + width > text.size()) return false;
    // from_chars alone would accept "-5" as a number and would stop quietly after the 1 of "1x";
    // this loop refuses both.
    for (size_t i = pos; i < pos + width; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    auto r = std::from_chars(text.data() + pos, text.data() + pos + width, out);
    return r.ec == std::errc();
}

// Looks at the first ten characters only and ignores what follows, so that ParseDateTime can pass
// its whole text. Callers check the total length themselves.
std::optional<Date> ParseDateAt(std::string_view text) {
    int y = 0, m = 0, d = 0;
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!ReadNumber(text, 0, 4, y) || !ReadNumber(text, 5, 2, m) || !ReadNumber(text, 8, 2, d)) return std::nullopt;
    Date date{chr::year(y), chr::month(static_cast<unsigned>(m)), chr::day(static_cast<unsigned>(d))};
    // Digits alone can still name no real day: "2026-02-30" reads as numbers but is refused here.
    if (!date.ok()) return std::nullopt;
    return date;
}
} // namespace

DateTime Now() {
    if (Fixed()) return *Fixed();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm counts years from 1900 and months from 0, so December arrives as 11.
    return MakeDateTime(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                        static_cast<unsigned>(local.tm_mday), local.tm_hour, local.tm_min,
                        // A leap second reads as the last second of its minute.
                        local.tm_sec > 59 ? 59 : local.tm_sec);
}

Date Today() { return Date{chr::floor<chr::days>(Now())}; }

void SetNow(std::optional<DateTime> fixed) { Fixed() = fixed; }

std::string DateText(Date date) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buf;
}

std::string DateTimeText(DateTime moment) {
    // floor rounds towards the past, so the time of day stays within 0 to 24 hours even for
    // moments before 1970.
    auto day = chr::floor<chr::days>(moment);
    chr::hh_mm_ss time{moment - day};
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", static_cast<int>(time.hours().count()),
                  static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return DateText(Date{day}) + buf;
}

std::optional<Date> ParseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    return ParseDateAt(text);
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
    if (text.size() != 19 || text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
    auto date = ParseDateAt(text);
    int h = 0, m = 0, s = 0;
    if (!date || !ReadNumber(text, 11, 2, h) || !ReadNumber(text, 14, 2, m) || !ReadNumber(text, 17, 2, s))
        return std::nullopt;
    // The digits allow up to 99, so the ranges are checked here; "24:00:00" and a second of 60 are
    // refused.
    if (h > 23 || m > 59 || s > 59) return std::nullopt;
    return chr::local_days{*date} + chr::hours(h) + chr::minutes(m) + chr::seconds(s);
}

// Does not validate its parts as ParseDateTime does. A day past the end of its month runs on into
// the next: February 30, 2026 gives March 2.
DateTime MakeDateTime(int year, unsigned month, unsigned day, int hour, int minute, int second) {
    Date date{chr::year(year), chr::month(month), chr::day(day)};
    return chr::local_days{date} + chr::hours(hour) + chr::minutes(minute) + chr::seconds(second);
}

} // namespace GameClock
