// PlayerPrefs forwards to the installed backend; the typed getters are where a
// key of another type reads as the default.
#include "platform/runtime/prefs.h"

// Gives typed access to saved settings through one shared, replaceable PrefsStore. The typed
// getters go through GetAs, while the setters pass the value on and drop the store's result. When
// no store is installed, Store makes one in memory on first use, so callers always have one to
// talk to.
PrefType TypeOf(const PrefValue& value) {
  // The numbers follow the order of the alternatives in PrefValue, so reordering those would
  // mislabel values.
  switch (value.index()) {
    case 0: return PrefType::Int;
    case 1: return PrefType::Float;
    default: return PrefType::String;
  }
}

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "string";
}

std::optional<PrefType> PrefTypeFromName(std::string_view name) {
  // Matching against PrefTypeName keeps the two directions in step; the match is exact, so Int is
  // not found.
  for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String}) {
    if (name == PrefTypeName(t)) return t;
  }
  return std::nullopt;
}

std::shared_ptr<PrefsStore> PlayerPrefs::_store;

namespace {
template <typename T>
T GetAs(std::string_view key, T defaultValue) {
  std::optional<PrefValue> value = PlayerPrefs::Store().Get(key);
  if (!value) return defaultValue;
  // Nothing is converted: GetFloat on a key holding the int 3 returns the default, not 3.0.
  if (T* held = std::get_if<T>(&*value)) return std::move(*held);
  return defaultValue;
}
}  // namespace

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) { return GetAs<int32_t>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Store().Set(key, value); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return GetAs<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(key, value); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return GetAs<std::string>(key, std::string(defaultValue));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().Set(key, std::string(value)); }

bool PlayerPrefs::HasKey(std::string_view key) { return Store().Has(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Delete(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Saving() { return Store().Saving(); }

void PlayerPrefs::SetStore(std::shared_ptr<PrefsStore> store) { _store = std::move(store); }

PrefsStore& PlayerPrefs::Store() {
  // Installing a null store leads back here, and the next call makes a new memory store.
  if (!_store) _store = MakeMemoryPrefsStore();
  return *_store;
}
