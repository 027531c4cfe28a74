// The persistent key-value store the game saves its progress in: 32-bit integers,
// 32-bit floats and UTF-8 strings under string keys, surviving app restarts.
// PlayerPrefs is the game's face; PrefsStore is the backend the executable (or a
// test) installs behind it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

enum class PrefType { Int, Float, String };

// One stored value; the alternative held is its type.
using PrefValue = std::variant<int32_t, float, std::string>;

PrefType TypeOf(const PrefValue& value);
// "int", "float" or "string": the names the command line and the store file use.
const char* PrefTypeName(PrefType type);
std::optional<PrefType> PrefTypeFromName(std::string_view name);

struct PrefEntry {
  std::string key;
  PrefValue value;
};

// A backend. Single-threaded, like the rest of the runtime: call it from the main
// thread only.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  // The value under key, or nothing when the key was never written (or deleted).
  virtual std::optional<PrefValue> Get(std::string_view key) const = 0;
  virtual bool Has(std::string_view key) const = 0;
  // Replace the value (and type) under key. A persistent backend has made the
  // write durable before returning true; false means it could not, the failure
  // has been logged and the value is kept in memory for this run only.
  virtual bool Set(std::string_view key, PrefValue value) = 0;
  // Remove key; removing an absent key is not an error. Same return contract as Set.
  virtual bool Delete(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
  // Every entry, sorted by key (byte order).
  virtual std::vector<PrefEntry> List() const = 0;
  // False while changes stay in memory only (a read-only data folder, a full
  // disk, no file at all): progress made now would be lost at the next start.
  // A store that never meant to keep anything (tests) counts as saving.
  virtual bool Saving() const { return true; }
};

// A store that lives only as long as the process: tests, and the fallback when no
// file can be opened.
std::shared_ptr<PrefsStore> MakeMemoryPrefsStore();

// The game-facing store. Every Set is saved at once; there is no Save to call and
// nothing is written at shutdown. Reading a key that was never written, or that
// holds another type than the one asked for, returns the default passed: there is
// no conversion between types.
class PlayerPrefs {
 public:
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetInt(std::string_view key, int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Whether changes reach storage now (see PrefsStore::Saving); the menu tells
  // the player while they do not.
  static bool Saving();

  // Install the backend every call above goes to. nullptr goes back to a fresh
  // in-memory store (also what is used when nothing was ever installed).
  static void SetStore(std::shared_ptr<PrefsStore> store);
  static PrefsStore& Store();

 private:
  static std::shared_ptr<PrefsStore> _store;
};
