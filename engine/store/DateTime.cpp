// DateTime arithmetic on a count of seconds, and the culture text forms.
#include "platform/runtime/datetime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <ctime>

#include "platform/runtime/time.h"

namespace {

// Keeps a date and time as one count of seconds from the start of year 1 to the end of year 9999,
// and splits it into calendar fields when they are asked for. Adding works on the count and
// saturates at both ends, while parsing checks the fields before building a value. Now reads the
// device's local time unless SetClock gave a start, which then advances with the runtime's
// unscaled time. A Culture holds the order, padding and hour style of the text forms; the current
// one comes from the environment unless it was set before first use.
constexpr int64_t kSecondsPerDay = 86400;
constexpr std::array<int, 12> kDaysInMonth{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Days since 0001-01-01, which is day 0, so 0001-01-02 gives 1. Nothing is checked here: the
// caller must pass a real date.
constexpr int64_t DaysFromCivil(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
  const sys_days origin{std::chrono::year{1} / January / 1};
  return (d - origin).count();
}

struct Civil {
  int year, month, day, hour, minute, second;
};

// The count must not be negative, since / and % round toward zero and would give a negative time
// of day. For 90061, days is 1 and rest is 3661, which makes 0001-01-02 01:01:01.
Civil CivilFromSeconds(int64_t seconds) {
  using namespace std::chrono;
  const int64_t days = seconds / kSecondsPerDay;
  const int64_t rest = seconds % kSecondsPerDay;
  const sys_days origin{std::chrono::year{1} / January / 1};
  const year_month_day ymd{origin + std::chrono::days{days}};
  return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(rest / 3600),
          int(rest / 60 % 60), int(rest % 60)};
}

constexpr int64_t kMaxSeconds = DaysFromCivil(9999, 12, 31) * kSecondsPerDay + kSecondsPerDay - 1;

int64_t Saturate(int64_t seconds) { return std::clamp<int64_t>(seconds, 0, kMaxSeconds); }

// base + count * unit, saturating instead of overflowing.
int64_t AddScaled(int64_t base, int64_t count, int64_t unit) {
  // More units than fit in the whole range, so a count beyond it leaves the range from any valid
  // base. Testing this first keeps count * unit from overflowing. For days the limit is 3652058 +
  // 1 = 3652059.
  const int64_t limit = kMaxSeconds / unit + 1;
  if (count > limit) return kMaxSeconds;
  if (count < -limit) return 0;
  return Saturate(base + count * unit);
}

const Culture kInvariant{"invariant", Culture::DateOrder::MonthDayYear, true, false, true, "AM", "PM"};
const Culture kEnUs{"en-US", Culture::DateOrder::MonthDayYear, false, true, false, "AM", "PM"};
const Culture kZhCn{"zh-CN", Culture::DateOrder::YearMonthDay, false, false, false, "", ""};
const std::array<const Culture*, 3> kCultures{&kEnUs, &kZhCn, &kInvariant};

// Folds case and turns underscores into hyphens, so that zh_cn and ZH-CN both find zh-CN.
std::string CanonicalName(std::string_view name) {
  std::string out;
  for (char c : name) out += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Pads with zeros but never cuts: with minDigits 2, 7 becomes 07 and 2024 stays whole. A negative
// value would get its zeros before the minus sign.
void AppendNumber(std::string& out, int value, int minDigits) {
  std::string digits = std::to_string(value);
  if (int(digits.size()) < minDigits) out.append(size_t(minDigits) - digits.size(), '0');
  out += digits;
}

// A cursor over the text being parsed; every reader advances only on success.
struct Reader {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos == text.size(); }
  bool IsSpace() const { return !AtEnd() && (text[pos] == ' ' || text[pos] == '\t'); }
  size_t SkipSpaces() {
    const size_t start = pos;
    while (IsSpace()) ++pos;
    return pos - start;
  }
  bool Char(char c) {
    if (AtEnd() || text[pos] != c) return false;
    ++pos;
    return true;
  }
  // Between minDigits and maxDigits decimal digits, and no more.
  bool Number(int minDigits, int maxDigits, int& value) {
    size_t n = 0;
    int v = 0;
    while (pos + n < text.size() && std::isdigit(static_cast<unsigned char>(text[pos + n]))) {
      // One digit too many fails the read instead of ending it, so Number(1, 2) refuses 123 rather
      // than taking 12 and leaving the 3. The limit also keeps v within an int, as long as
      // maxDigits is at most 9.
      if (int(n) == maxDigits) return false;
      v = v * 10 + (text[pos + n] - '0');
      ++n;
    }
    if (int(n) < minDigits) return false;
    pos += n;
    value = v;
    return true;
  }
  bool WordIgnoringCase(std::string_view word) {
    // An empty word never matches, and the length test keeps the loop below inside the text.
    if (word.empty() || text.size() - pos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[pos + i])) !=
          std::tolower(static_cast<unsigned char>(word[i])))
        return false;
    }
    pos += word.size();
    return true;
  }
};

}  // namespace

// ---- DateTime ---------------------------------------------------------------

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
  // Zero for a bad month means that no day is valid in it, and keeps the table index in bounds.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDaysInMonth[size_t(month - 1)];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 &&
         second >= 0 && second <= 59;
}

// Fields out of range move to the nearest limit and do not roll over: 2023-02-31 becomes
// 2023-02-28, not a day in March.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
  year = std::clamp(year, 1, 9999);
  month = std::clamp(month, 1, 12);
  // Year and month must be clamped before this. A bad month would make DaysInMonth return 0, and
  // std::clamp is undefined when its upper bound is below its lower one.
  day = std::clamp(day, 1, DaysInMonth(year, month));
  hour = std::clamp(hour, 0, 23);
  minute = std::clamp(minute, 0, 59);
  second = std::clamp(second, 0, 59);
  _seconds = DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}

namespace {
// The run's own clock, when one was set: where it started and the unscaled
// runtime time it started at.
struct SetClockState {
  bool set = false;
  DateTime start;
  double startedAt = 0;
};
SetClockState g_clock;

// This is local wall time, so it can jump forward or back when daylight saving or the device's
// zone changes.
DateTime DeviceNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_sec may read 60 during a leap second.
  return DateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  std::min(local.tm_sec, 59));
}

}  // namespace

DateTime DateTime::Now() {
  if (!g_clock.set) return DeviceNow();
  // A new runtime (its time back at 0) keeps the clock where it was set.
  const double run = std::max(0.0, Time::unscaledTime() - g_clock.startedAt);
  // Part seconds are dropped: a clock set to 10:00:00 still reads that after 0.9 seconds and moves
  // to 10:00:01 at 1.0.
  return g_clock.start.AddSeconds(static_cast<int64_t>(std::floor(run)));
}

void DateTime::SetClock(const DateTime& start) {
  g_clock.set = true;
  g_clock.start = start;
  g_clock.startedAt = Time::unscaledTime();
}

void DateTime::ResetClock() { g_clock = SetClockState{}; }
bool DateTime::ClockIsSet() { return g_clock.set; }

// Takes a date such as 2024-03-07, alone or followed by T or one space and 13:05 or 13:05:09.
// Fractions, zone suffixes and surrounding spaces fail, and out is written only on success.
bool DateTime::TryParseIso(std::string_view text, DateTime& out) {
  Reader r{text};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!r.Number(4, 4, y) || !r.Char('-') || !r.Number(2, 2, mo) || !r.Char('-') || !r.Number(2, 2, d)) return false;
  if (!r.AtEnd()) {
    if (!r.Char('T') && !r.Char(' ')) return false;
    if (!r.Number(2, 2, h) || !r.Char(':') || !r.Number(2, 2, mi)) return false;
    if (!r.AtEnd() && (!r.Char(':') || !r.Number(2, 2, s))) return false;
    if (!r.AtEnd()) return false;
  }
  // Needed before building the value, because the constructor would quietly turn 2023-02-30 into
  // the 28th.
  if (!IsValid(y, mo, d, h, mi, s)) return false;
  out = DateTime(y, mo, d, h, mi, s);
  return true;
}

DateTime DateTime::Today() { return Now().Date(); }
DateTime DateTime::MinValue() { return DateTime(int64_t{0}); }
DateTime DateTime::MaxValue() { return DateTime(kMaxSeconds); }

int DateTime::Year() const { return CivilFromSeconds(_seconds).year; }
int DateTime::Month() const { return CivilFromSeconds(_seconds).month; }
int DateTime::Day() const { return CivilFromSeconds(_seconds).day; }
int DateTime::Hour() const { return int(_seconds % kSecondsPerDay / 3600); }
int DateTime::Minute() const { return int(_seconds % 3600 / 60); }
int DateTime::Second() const { return int(_seconds % 60); }
DateTime DateTime::Date() const { return DateTime(_seconds - _seconds % kSecondsPerDay); }

DateTime DateTime::AddDays(int64_t days) const { return DateTime(AddScaled(_seconds, days, kSecondsPerDay)); }
DateTime DateTime::AddHours(int64_t hours) const { return DateTime(AddScaled(_seconds, hours, 3600)); }
DateTime DateTime::AddMinutes(int64_t minutes) const { return DateTime(AddScaled(_seconds, minutes, 60)); }
DateTime DateTime::AddSeconds(int64_t seconds) const { return DateTime(AddScaled(_seconds, seconds, 1)); }

// Negative when the argument is in fact the later of the two.
int64_t DateTime::TotalSecondsSince(const DateTime& earlier) const { return _seconds - earlier._seconds; }

std::string DateTime::ToString() const { return Culture::Current().Format(*this); }
std::string DateTime::ToString(const Culture& culture) const { return culture.Format(*this); }
bool DateTime::TryParse(std::string_view text, DateTime& out) { return Culture::Current().TryParse(text, out); }
bool DateTime::TryParse(std::string_view text, const Culture& culture, DateTime& out) {
  return culture.TryParse(text, out);
}

// ---- Culture ----------------------------------------------------------------

const Culture* Culture::_current = nullptr;

Culture::Culture(std::string name, DateOrder order, bool padDate, bool twelveHour, bool padHour,
                 std::string amDesignator, std::string pmDesignator)
    : _name(std::move(name)),
      _order(order),
      _padDate(padDate),
      _twelveHour(twelveHour),
      _padHour(padHour),
      _am(std::move(amDesignator)),
      _pm(std::move(pmDesignator)) {}

// For 13:05:09 on 7 March 2024, en-US gives 3/7/2024 1:05:09 PM, zh-CN gives 2024/3/7 13:05:09 and
// the invariant culture gives 03/07/2024 13:05:09.
std::string Culture::Format(const DateTime& value) const {
  const Civil c = CivilFromSeconds(value.TotalSecondsSince(DateTime::MinValue()));
  const int dateDigits = _padDate ? 2 : 1;
  std::string out;
  if (_order == DateOrder::YearMonthDay) {
    AppendNumber(out, c.year, 4);
    out += '/';
    AppendNumber(out, c.month, dateDigits);
    out += '/';
    AppendNumber(out, c.day, dateDigits);
  } else {
    AppendNumber(out, c.month, dateDigits);
    out += '/';
    AppendNumber(out, c.day, dateDigits);
    out += '/';
    AppendNumber(out, c.year, 4);
  }
  out += ' ';
  // Hours 0 and 12 both show as 12, and only the designator tells them apart.
  const int hour = _twelveHour ? (c.hour % 12 == 0 ? 12 : c.hour % 12) : c.hour;
  AppendNumber(out, hour, _padHour ? 2 : 1);
  out += ':';
  AppendNumber(out, c.minute, 2);
  out += ':';
  AppendNumber(out, c.second, 2);
  if (_twelveHour) {
    out += ' ';
    out += c.hour < 12 ? _am : _pm;
  }
  return out;
}

// Reads more than Format writes: padding is optional, spaces around the text are skipped, and a
// date alone means midnight. On failure out is left as it was.
bool Culture::TryParse(std::string_view text, DateTime& out) const {
  Reader r{text};
  r.SkipSpaces();
  int year = 0, month = 0, day = 0;
  if (_order == DateOrder::YearMonthDay) {
    if (!r.Number(4, 4, year) || !r.Char('/') || !r.Number(1, 2, month) || !r.Char('/') ||
        !r.Number(1, 2, day))
      return false;
  } else {
    if (!r.Number(1, 2, month) || !r.Char('/') || !r.Number(1, 2, day) || !r.Char('/') ||
        !r.Number(4, 4, year))
      return false;
  }
  int hour = 0, minute = 0, second = 0;
  // The space is demanded only when a time follows, so a date with nothing or only spaces after it
  // still parses.
  const bool spaceAfterDate = r.SkipSpaces() > 0;
  if (!r.AtEnd()) {
    if (!spaceAfterDate) return false;
    if (!r.Number(1, 2, hour) || !r.Char(':') || !r.Number(2, 2, minute)) return false;
    if (r.Char(':') && !r.Number(2, 2, second)) return false;
    r.SkipSpaces();
    // Without a designator the hour is read on the 24-hour clock, even in en-US. The test is on
    // _am and not on _twelveHour, so the invariant culture accepts AM and PM although it never
    // writes them.
    if (!_am.empty() && !r.AtEnd()) {
      const bool pm = r.WordIgnoringCase(_pm);
      if (!pm && !r.WordIgnoringCase(_am)) return false;
      if (hour < 1 || hour > 12) return false;
      // The remainder turns 12 into 0 first, so 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
      hour = hour % 12 + (pm ? 12 : 0);
      r.SkipSpaces();
    }
  }
  if (!r.AtEnd()) return false;
  if (!DateTime::IsValid(year, month, day, hour, minute, second)) return false;
  out = DateTime(year, month, day, hour, minute, second);
  return true;
}

const Culture* Culture::Find(std::string_view name) {
  const std::string wanted = CanonicalName(name);
  for (const Culture* c : kCultures) {
    if (CanonicalName(c->Name()) == wanted) return c;
  }
  return nullptr;
}

const Culture& Culture::Invariant() { return kInvariant; }

const Culture& Culture::Current() {
  // NameFromEnvironment returns the name of a culture in kCultures, so Find has a match here. The
  // choice is then kept, and later changes to the environment have no effect.
  if (!_current) _current = Find(NameFromEnvironment());
  return *_current;
}

bool Culture::SetCurrent(std::string_view name) {
  const Culture* c = Find(name);
  if (!c) return false;
  _current = c;
  return true;
}

std::string Culture::NameFromLocale(std::string_view locale) {
  // Drops the encoding and modifier, so zh_CN.UTF-8 is compared as zh_CN. Every other locale,
  // zh_TW and C included, falls to en-US.
  const std::string_view lang = locale.substr(0, locale.find_first_of(".@"));
  if (lang == "zh_CN" || lang == "zh-CN") return kZhCn.Name();
  return kEnUs.Name();
}

std::string Culture::NameFromEnvironment() {
  // The order is the POSIX precedence for time formats, and a variable set to an empty string
  // counts as unset.
  for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(var);
    if (value && *value) return NameFromLocale(value);
  }
  return kEnUs.Name();
}
