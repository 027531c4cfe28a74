// A PrefsStore kept in a map: the store of tests, the cache in front of the file
// store, and the fallback when no file can be opened.
#pragma once

#include <map>

#include "platform/runtime/prefs.h"

class MemoryPrefsStore : public PrefsStore {
 public:
  std::optional<PrefValue> Get(std::string_view key) const override;
  bool Has(std::string_view key) const override;
  bool Set(std::string_view key, PrefValue value) override;
  bool Delete(std::string_view key) override;
  bool DeleteAll() override;
  std::vector<PrefEntry> List() const override;

 private:
  std::map<std::string, PrefValue, std::less<>> _values;
};
