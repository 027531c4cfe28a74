// The culture date texts the store keeps: any text is read or refused, a date
// that was read writes back as text that reads the same, and arithmetic from
// there saturates instead of overflowing.
#include <cstring>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/runtime/datetime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText(data, size);
  int64_t amount = 0;
  if (size >= sizeof amount) std::memcpy(&amount, data, sizeof amount);
  for (const char* name : {"en-US", "zh-CN", "invariant"}) {
    const Culture* culture = Culture::Find(name);
    if (!culture) FuzzFailure("a known culture is missing", name);
    DateTime t;
    if (!culture->TryParse(text, t)) continue;
    const std::string written = culture->Format(t);
    DateTime back;
    if (!culture->TryParse(written, back) || back != t) FuzzFailure("a date as written reads back different", text);
    for (const DateTime& moved : {t.AddDays(amount), t.AddHours(amount), t.AddMinutes(amount), t.AddSeconds(amount)}) {
      if (moved < DateTime::MinValue() || moved > DateTime::MaxValue()) FuzzFailure("a date left the calendar", text);
      DateTime again;
      if (!culture->TryParse(culture->Format(moved), again) || again != moved)
        FuzzFailure("a moved date as written reads back different", text);
      (void)moved.TotalSecondsSince(t);
    }
  }
  Culture::Find(text);
  Culture::NameFromLocale(text);
  return 0;
}
