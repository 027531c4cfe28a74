// Remote configuration: the service the game's operators tune it through (values
// as JSON texts under fixed keys, with registered defaults, fetched and
// activated at start), the asynchronous task its operations answer with, and the
// JSON reader that turns a value's text into a small record by member name.
// Game code sees only this header; the engine supplies the service and the
// parser behind it.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/runtime/log.h"

// ---- JSON values ------------------------------------------------------------

// A parsed JSON value: null, true/false, an integer or a number with a fraction,
// a string, an array or an object (members kept in document order). A plain
// value: copy it freely. Not for hot paths.
class JsonData {
 public:
  enum class Kind { Null, Bool, Integer, Number, String, Array, Object };

  // Documents nested deeper than this are refused by Parse (a hostile document
  // of a million brackets must not exhaust the stack).
  static constexpr int kMaxDepth = 64;

  JsonData() = default;
  static JsonData MakeBool(bool b) { JsonData d; d._kind = Kind::Bool; d._bool = b; return d; }
  static JsonData MakeInteger(int64_t i) { JsonData d; d._kind = Kind::Integer; d._integer = i; return d; }
  static JsonData MakeNumber(double n) { JsonData d; d._kind = Kind::Number; d._number = n; return d; }
  static JsonData MakeString(std::string s) { JsonData d; d._kind = Kind::String; d._text = std::move(s); return d; }
  static JsonData MakeArray() { JsonData d; d._kind = Kind::Array; return d; }
  static JsonData MakeObject() { JsonData d; d._kind = Kind::Object; return d; }

  // Parses one JSON document (surrounding white space allowed, nothing else
  // after it); members keep document order, duplicates included. On failure
  // returns nothing and, when `error` is given, says where and why
  // ("line 1, column 7: ..."). Time is linear in the length of the text.
  static std::optional<JsonData> Parse(std::string_view text, std::string* error = nullptr);
  // Compact JSON text; member order as stored. Non-finite numbers are written
  // as null (JSON has no spelling for them).
  std::string Dump() const;

  Kind kind() const { return _kind; }
  bool isNull() const { return _kind == Kind::Null; }
  bool isObject() const { return _kind == Kind::Object; }
  bool isNumber() const { return _kind == Kind::Integer || _kind == Kind::Number; }

  // The value of the kind asked for; false, 0 or empty for any other kind.
  bool AsBool() const { return _kind == Kind::Bool && _bool; }
  int64_t AsInteger() const { return _kind == Kind::Integer ? _integer : 0; }
  // Integers convert; other kinds read as 0.
  double AsNumber() const {
    return _kind == Kind::Integer ? static_cast<double>(_integer) : _kind == Kind::Number ? _number : 0.0;
  }
  const std::string& AsString() const { return _text; }

  // Array items and object members (empty for other kinds).
  const std::vector<JsonData>& items() const { return _items; }
  const std::vector<std::pair<std::string, JsonData>>& members() const { return _members; }
  // The member called `name` of an object, or null. With duplicate names the
  // last one counts, as most JSON readers do.
  const JsonData* Find(std::string_view name) const {
    for (auto it = _members.rbegin(); it != _members.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
  // Appends to an array; ignored for other kinds.
  void Add(JsonData item) {
    if (_kind == Kind::Array) _items.push_back(std::move(item));
  }
  // Appends a member to an object without looking for an earlier one of the
  // same name (then Find sees the later one); ignored for other kinds.
  void AddMember(std::string name, JsonData value) {
    if (_kind == Kind::Object) _members.emplace_back(std::move(name), std::move(value));
  }
  // Sets (or appends) a member of an object; ignored for other kinds.
  void Set(std::string name, JsonData value) {
    if (_kind != Kind::Object) return;
    for (auto& [n, v] : _members)
      if (n == name) { v = std::move(value); return; }
    _members.emplace_back(std::move(name), std::move(value));
  }

  // "a string", "an integer"...: what a value is, for messages.
  static const char* KindName(Kind kind) {
    switch (kind) {
      case Kind::Null: return "null";
      case Kind::Bool: return "a boolean";
      case Kind::Integer: return "an integer";
      case Kind::Number: return "a number";
      case Kind::String: return "a string";
      case Kind::Array: return "an array";
      case Kind::Object: return "an object";
    }
    return "?";
  }

 private:
  Kind _kind = Kind::Null;
  bool _bool = false;
  int64_t _integer = 0;
  double _number = 0;
  std::string _text;
  std::vector<JsonData> _items;
  std::vector<std::pair<std::string, JsonData>> _members;
};

// ---- records ------------------------------------------------------------------
//
// A record is a plain struct that lists its members once, by name, for both
// directions:
//
//   struct LoadingCf {
//     int id = 0;
//     float delay_time = 0;
//     template <class V> void Fields(V& v) { v("id", id); v("delay_time", delay_time); }
//   };
//
// Supported field types: int, bool, float, std::string.

// Fills a record's fields from the members of a JSON object with the same
// names. A missing member reads as 0, false or empty, as in a record made
// afresh; a member that cannot be read (a string where a number belongs, 2.5
// for an integer, a number outside the field's range) leaves its field as it
// was, with a warning that names the key the text came from and the member.
// Members the record does not know are ignored.
class JsonRecordReader {
 public:
  // `key` names where the object came from, for warnings ("inter_ad_config").
  JsonRecordReader(const JsonData& object, std::string_view key) : _object(object), _key(key) {}

  void operator()(std::string_view member, int& field) {
    const JsonData* v = _object.Find(member);
    if (!v) {
      field = 0;
      return;
    }
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (v->kind() == JsonData::Kind::Integer) {
      if (v->AsInteger() >= lo && v->AsInteger() <= hi) field = static_cast<int>(v->AsInteger());
      else Warn(member, "is out of range for an integer");
      return;
    }
    // Tools that write every number with a fraction ("23.0") still mean 23.
    if (v->kind() == JsonData::Kind::Number && std::trunc(v->AsNumber()) == v->AsNumber()) {
      if (v->AsNumber() >= lo && v->AsNumber() <= hi) field = static_cast<int>(v->AsNumber());
      else Warn(member, "is out of range for an integer");
      return;
    }
    WrongType(member, *v, v->kind() == JsonData::Kind::Number ? "an integer (it has a fraction)" : "an integer");
  }
  void operator()(std::string_view member, bool& field) {
    const JsonData* v = _object.Find(member);
    if (!v) {
      field = false;
      return;
    }
    if (v->kind() == JsonData::Kind::Bool) field = v->AsBool();
    else WrongType(member, *v, "a boolean");
  }
  void operator()(std::string_view member, float& field) {
    const JsonData* v = _object.Find(member);
    if (!v) {
      field = 0;
      return;
    }
    if (!v->isNumber()) return WrongType(member, *v, "a number");
    const double d = v->AsNumber();
    if (std::fabs(d) > std::numeric_limits<float>::max()) return Warn(member, "is out of range for a number");
    field = static_cast<float>(d);
  }
  void operator()(std::string_view member, std::string& field) {
    const JsonData* v = _object.Find(member);
    if (!v) {
      field.clear();
      return;
    }
    if (v->kind() == JsonData::Kind::String) field = v->AsString();
    else WrongType(member, *v, "a string");
  }

  // How many members were left as they were because of their type or range.
  int problems() const { return _problems; }

 private:
  void WrongType(std::string_view member, const JsonData& v, const char* expected) {
    Warn(member, std::string("is ") + JsonData::KindName(v.kind()) + ", expected " + expected);
  }
  void Warn(std::string_view member, const std::string& what) {
    ++_problems;
    Debug::LogWarning("remote config \"" + std::string(_key) + "\": member \"" + std::string(member) + "\" " + what +
                      "; the value stays as it was");
  }

  const JsonData& _object;
  std::string_view _key;
  int _problems = 0;
};

// Writes a record's fields, in declaration order, as members of a JSON object.
class JsonRecordWriter {
 public:
  void operator()(std::string_view member, int field) { _out.Set(std::string(member), JsonData::MakeInteger(field)); }
  void operator()(std::string_view member, bool field) { _out.Set(std::string(member), JsonData::MakeBool(field)); }
  void operator()(std::string_view member, float field) {
    _out.Set(std::string(member), JsonData::MakeNumber(static_cast<double>(field)));
  }
  void operator()(std::string_view member, const std::string& field) {
    _out.Set(std::string(member), JsonData::MakeString(field));
  }
  const JsonData& result() const { return _out; }

 private:
  JsonData _out = JsonData::MakeObject();
};

// The record reader and writer in one call each.
class JsonUtility {
 public:
  JsonUtility() = delete;

  // The record `text` describes. Empty (or blank) text yields nothing, quietly:
  // that is a key with no value at all. Text that is not JSON, or JSON that is
  // not an object, yields nothing with a warning naming `key`. A member that
  // cannot be read keeps its value in `current` (the values the caller goes by
  // until now), so one bad member never turns into a 0.
  template <class R>
  static std::optional<R> FromJson(std::string_view text, std::string_view key, const R& current = R{}) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    std::string error;
    std::optional<JsonData> doc = JsonData::Parse(text, &error);
    if (!doc) {
      Debug::LogWarning("remote config \"" + std::string(key) + "\": not valid JSON (" + error + ")");
      return std::nullopt;
    }
    if (!doc->isObject()) {
      Debug::LogWarning("remote config \"" + std::string(key) + "\": is " + JsonData::KindName(doc->kind()) +
                        ", expected an object");
      return std::nullopt;
    }
    R record = current;
    JsonRecordReader reader(*doc, key);
    record.Fields(reader);
    return record;
  }

  // The record as compact JSON text, members in declaration order.
  template <class R>
  static std::string ToJson(R record) {
    JsonRecordWriter writer;
    record.Fields(writer);
    return writer.result().Dump();
  }
};

// ---- asynchronous operations --------------------------------------------------

enum class TaskState { Running, Completed, Canceled };

// The answer to an asynchronous service operation. Its state changes only on
// the main thread, between frames, and so do its continuations run: a service
// never calls game code from a worker thread. Held through shared_ptr, so a
// routine can `co_await WaitFor(task)` as well.
template <class T = std::monostate>
class ServiceTask : public std::enable_shared_from_this<ServiceTask<T>> {
 public:
  // Queues work for the main thread (the service's dispatcher).
  using Post = std::function<void(std::function<void()>)>;
  using Continuation = std::function<void(const ServiceTask&)>;

  explicit ServiceTask(Post post) : _post(std::move(post)) {}

  // Ended, one way or the other.
  bool isDone() const { return _state != TaskState::Running; }
  // Ran to its end; a canceled task is done but not completed.
  bool IsCompleted() const { return _state == TaskState::Completed; }
  bool IsCanceled() const { return _state == TaskState::Canceled; }
  TaskState state() const { return _state; }
  // Meaningful once completed.
  const T& Result() const { return _result; }

  // Runs `then` on the main thread when the task ends: in the dispatch that ends
  // it, or, when it has already ended, in the next dispatch (never inside this
  // call). Continuations run in the order they were attached.
  void ContinueWithOnMainThread(Continuation then) {
    if (!then) return;
    if (!isDone()) {
      _continuations.push_back(std::move(then));
      return;
    }
    auto self = this->weak_from_this().lock();
    if (self && _post) _post([self, then = std::move(then)] { then(*self); });
  }

  // For the service, on the main thread: ends the task and runs its
  // continuations. A second end is ignored.
  void Finish(TaskState state, T result = {}) {
    if (isDone() || state == TaskState::Running) return;
    _state = state;
    _result = std::move(result);
    auto pending = std::move(_continuations);
    _continuations.clear();
    // Keeps the task alive while its continuations run, whoever held it.
    auto keep = this->weak_from_this().lock();
    for (auto& then : pending) then(*this);
  }

 private:
  Post _post;
  TaskState _state = TaskState::Running;
  T _result{};
  std::vector<Continuation> _continuations;
};

// ---- the service ----------------------------------------------------------------

// What the dependency check found.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailableUpdating,
  UnavailableOther,
};
inline const char* DependencyStatusName(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

enum class LastFetchStatus { Success, Failure, Pending };
inline const char* LastFetchStatusName(LastFetchStatus s) {
  switch (s) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "?";
}

// Where a key's current value comes from.
enum class ValueSource {
  Static,   // neither fetched nor registered: the text is empty
  Default,  // the registered default
  Remote,   // fetched and activated
};

struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;
};

// Why the last fetch failed.
enum class FetchFailure {
  None,       // it did not (or none has ended yet)
  NoAddress,  // "no address set": the build runs on its built-in values, as shipped
  Failed,     // the address could not be fetched, or its document was refused
};

// What happened to the last fetch.
struct ConfigInfo {
  // Pending before the first fetch ends and while one is under way.
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  // Why the last fetch failed, for the log; empty after a success.
  std::string failureReason;
  // Keys of the last successful fetch.
  int fetchedKeys = 0;
  FetchFailure failure = FetchFailure::None;
};

// The remote-configuration service. All operations are for the main thread;
// the asynchronous ones answer with a task whose continuations also run there.
class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // The installed service (the engine installs one at start-up), or null while
  // there is none: callers wait or skip.
  static RemoteConfigService* DefaultInstance() { return _defaultInstance; }

  // Makes sure the service can work; the task's result says whether it can.
  virtual std::shared_ptr<ServiceTask<DependencyStatus>> CheckAndFixDependenciesAsync() = 0;
  // Registers the value each key reads as until a fetch brings another: key to
  // JSON text. Replaces the earlier defaults.
  virtual std::shared_ptr<ServiceTask<>> SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> defaults) = 0;
  // Fetches the current values. A fetch that succeeded less than
  // `cacheExpirationSeconds` ago is reused; 0 always asks the server. The task
  // completes whether or not the fetch succeeded (see Info()); it is canceled,
  // not completed, when another fetch is still under way.
  virtual std::shared_ptr<ServiceTask<>> FetchAsync(double cacheExpirationSeconds) = 0;
  virtual ConfigInfo Info() const = 0;
  // Makes the last fetched values the current ones; the result says whether
  // anything new was activated.
  virtual std::shared_ptr<ServiceTask<bool>> ActivateAsync() = 0;
  // The current value of `key`: activated, else the registered default, else
  // empty text.
  virtual ConfigValue GetValue(std::string_view key) const = 0;

 protected:
  // The engine's services install themselves while they live.
  static void SetDefaultInstance(RemoteConfigService* service) { _defaultInstance = service; }

 private:
  static inline RemoteConfigService* _defaultInstance = nullptr;
};
