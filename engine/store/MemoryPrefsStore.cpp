/*
 * Holds preferences in an in-process map, so they last no longer than the store object; nothing
 * here writes them to disk. The modifying calls return true on every path, as no step in them
 * reports a failure.
 */
#include "engine/store/MemoryPrefsStore.h"

std::optional<PrefValue> MemoryPrefsStore::Get(std::string_view key) const {
  const auto it = _values.find(key);
  if (it == _values.end()) return std::nullopt;
  return it->second;
}

bool MemoryPrefsStore::Has(std::string_view key) const { return _values.find(key) != _values.end(); }

bool MemoryPrefsStore::Set(std::string_view key, PrefValue value) {
  const auto it = _values.find(key);
  if (it != _values.end()) {
    // Replacing in place avoids building a key string for an entry that already exists.
    it->second = std::move(value);
  } else {
    _values.emplace(std::string(key), std::move(value));
  }
  return true;
}

bool MemoryPrefsStore::Delete(std::string_view key) {
  const auto it = _values.find(key);
  // Deleting a missing key still counts as success.
  if (it != _values.end()) _values.erase(it);
  return true;
}

bool MemoryPrefsStore::DeleteAll() {
  _values.clear();
  return true;
}

std::vector<PrefEntry> MemoryPrefsStore::List() const {
  std::vector<PrefEntry> entries;
  entries.reserve(_values.size());
  for (const auto& [key, value] : _values) entries.push_back({key, value});
  return entries;
}

std::shared_ptr<PrefsStore> MakeMemoryPrefsStore() { return std::make_shared<MemoryPrefsStore>(); }
