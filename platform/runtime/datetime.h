// Calendar date-times in local time, to the second, and the culture that writes
// and reads them as text (the form dates are saved in the persistent store).
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class Culture;

// A proleptic Gregorian date and time of day, years 1 to 9999, no time zone (the
// device's local time). A plain value: copy it freely.
class DateTime {
 public:
  // 1 January of year 1, midnight.
  DateTime() = default;
  // Fields outside their range (month 13, 30 February, hour 24) are clamped into
  // it; use IsValid first when the fields come from outside.
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static bool IsLeapYear(int year);
  // 28 to 31; 0 for a month outside 1 to 12.
  static int DaysInMonth(int year, int month);

  // The current local time, and today at midnight: the one clock every time rule
  // of the game reads. It is the device's, unless the run set its own.
  static DateTime Now();
  static DateTime Today();
  // From this call on, Now() is `start` plus the whole unscaled seconds the
  // runtime has run since (a headless run steps them by its fixed frame time, so
  // a run started on a given date is the same every time). Calling it again
  // sets the clock again, backwards too.
  static void SetClock(const DateTime& start);
  // The device's clock again.
  static void ResetClock();
  static bool ClockIsSet();
  // "yyyy-MM-dd", optionally followed by 'T' or a space and "HH:mm" or
  // "HH:mm:ss" (24-hour): the culture-free form a clock is set with.
  static bool TryParseIso(std::string_view text, DateTime& out);
  static DateTime MinValue();
  static DateTime MaxValue();

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  // The same day at midnight.
  DateTime Date() const;

  // Moves by whole units, rolling months and years over (leap years included);
  // negative amounts go back. Results saturate at MinValue and MaxValue.
  DateTime AddDays(int64_t days) const;
  DateTime AddHours(int64_t hours) const;
  DateTime AddMinutes(int64_t minutes) const;
  DateTime AddSeconds(int64_t seconds) const;

  // Seconds from earlier to this one; negative when earlier is in fact later.
  int64_t TotalSecondsSince(const DateTime& earlier) const;

  auto operator<=>(const DateTime&) const = default;

  // The culture's general pattern (short date, then long time): Culture::Current()
  // unless one is given.
  std::string ToString() const;
  std::string ToString(const Culture& culture) const;
  // Reads what ToString writes with the same culture. On failure returns false
  // and leaves out unchanged.
  static bool TryParse(std::string_view text, DateTime& out);
  static bool TryParse(std::string_view text, const Culture& culture, DateTime& out);

 private:
  explicit DateTime(int64_t seconds) : _seconds(seconds) {}
  // Seconds since 0001-01-01 00:00:00.
  int64_t _seconds = 0;
};

// The rules a culture writes and reads dates by. Known cultures:
//   "en-US"      M/d/yyyy h:mm:ss tt    12/31/2026 11:59:59 PM
//   "zh-CN"      yyyy/M/d H:mm:ss       2026/12/31 23:59:59
//   "invariant"  MM/dd/yyyy HH:mm:ss    12/31/2026 23:59:59
// Reading accepts one or two digits for month, day and hour, a four-digit year,
// two-digit minutes and seconds, the seconds optional, the whole time optional
// (midnight), and AM/PM (any case) where the culture has them; 24-hour time is
// accepted without a designator. Nothing else: no other order or separator, no
// trailing text.
class Culture {
 public:
  enum class DateOrder { MonthDayYear, YearMonthDay };

  const std::string& Name() const { return _name; }

  std::string Format(const DateTime& value) const;
  bool TryParse(std::string_view text, DateTime& out) const;

  // A known culture by name (case and '-' or '_' do not matter), or nullptr.
  static const Culture* Find(std::string_view name);
  static const Culture& Invariant();

  // The culture DateTime::ToString and TryParse use. Until SetCurrent is called it
  // is the one the environment names (NameFromEnvironment).
  static const Culture& Current();
  // False (and the current culture unchanged) for an unknown name.
  static bool SetCurrent(std::string_view name);

  // The culture a POSIX locale value names: zh_CN.* is "zh-CN", anything else
  // (en_US.*, C, empty) is "en-US".
  static std::string NameFromLocale(std::string_view locale);
  // The first of LC_ALL, LC_TIME and LANG that is set and not empty decides.
  static std::string NameFromEnvironment();

  Culture(std::string name, DateOrder order, bool padDate, bool twelveHour, bool padHour,
          std::string amDesignator, std::string pmDesignator);

 private:
  std::string _name;
  DateOrder _order;
  bool _padDate;     // MM/dd instead of M/d
  bool _twelveHour;  // h ... tt instead of H
  bool _padHour;     // HH instead of H
  std::string _am;   // empty: the culture has no designators
  std::string _pm;

  static const Culture* _current;
};
