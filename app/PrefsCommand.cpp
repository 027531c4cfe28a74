/*
 * Carries out one list, get or set on the store of a data folder. Arguments are checked first,
 * then the type is taken from --type or inferred from the text, and the text is parsed into a
 * PrefValue. Only then is the store opened, so bad usage never reaches it. The streams are
 * parameters; the short overload at the end passes standard output and standard error.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <iostream>
#include <optional>

#include "engine/store/SqlitePrefsStore.h"

namespace {

constexpr int kDone = 0;
// Also the status when the store cannot be opened or a value cannot be saved.
constexpr int kNotFound = 1;
constexpr int kUsage = 2;

const char* const kUsageText = "usage: zandrik prefs list | get KEY | set KEY VALUE [--type int|float|string]";

// Floats keep a decimal point or exponent, so a printed value set back without
// --type is read as a float again.
std::string FloatText(float value) {
  char buffer[64];
  // Without a precision, to_chars writes the shortest text that reads back as the same float.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, result.ptr);
  // Only digits and minus signs means it would pass for an integer: 3 becomes "3.0", while "1e+20"
  // already has its exponent and stays.
  if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
  return text;
}

std::string ValueText(const PrefValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
  if (const auto* f = std::get_if<float>(&value)) return FloatText(*f);
  return std::get<std::string>(value);
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // Escaping the backslash too keeps a stored backslash followed by t distinct from a real
      // tab.
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

bool LooksLikeInteger(const std::string& text) {
  // Skips one leading minus; the size test below then refuses a lone "-".
  const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
  return text.size() > digits && text.find_first_not_of("0123456789", digits) == std::string::npos;
}

bool LooksLikeDecimal(const std::string& text) {
  // A rough filter on characters. Requiring a digit keeps words such as "inf" or "e" out; "1.2.3"
  // still passes and is left to from_chars in InferType.
  return text.find_first_of("0123456789") != std::string::npos &&
         text.find_first_not_of("0123456789+-.eE") == std::string::npos;
}

// Reads text as type into value; false with the reason in error.
bool ParseValue(const std::string& text, PrefType type, PrefValue& value, std::string& error) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  switch (type) {
    case PrefType::Int: {
      int32_t v = 0;
      const auto [ptr, ec] = std::from_chars(first, last, v);
      // from_chars also reports a range error for a long number with other text after it, so the
      // range message is kept for text that is an integer throughout.
      if (ec == std::errc::result_out_of_range && LooksLikeInteger(text)) {
        error = "\"" + text + "\" is outside the 32-bit integer range (-2147483648 to 2147483647)";
        return false;
      }
      // from_chars stops at the first character it can't use: "12abc" parses as 12 with ptr at the
      // "a", and the ptr test refuses it.
      if (ec != std::errc() || ptr != last) {
        error = "\"" + text + "\" is not an integer";
        return false;
      }
      value = v;
      return true;
    }
    case PrefType::Float: {
      float v = 0;
      const auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
      if (ec == std::errc::result_out_of_range && ptr == last) {
        error = "\"" + text + "\" is outside the range of a 32-bit float";
        return false;
      }
      if (ec != std::errc() || ptr != last) {
        error = "\"" + text + "\" is not a number";
        return false;
      }
      value = v;
      return true;
    }
    case PrefType::String: value = text; return true;
  }
  return false;
}

PrefType InferType(const std::string& text) {
  // Decided by form alone, before the range is known: 3000000000 is taken as Int and then refused
  // by ParseValue, not quietly stored as a float or a string.
  if (LooksLikeInteger(text)) return PrefType::Int;
  if (LooksLikeDecimal(text)) {
    float v = 0;
    // The whole text has to parse. "1.2.3" stops at the second point, "+5" fails on its plus and
    // "1e99" is out of range, so all three become strings.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec == std::errc() && ptr == text.data() + text.size()) return PrefType::Float;
  }
  return PrefType::String;
}

}  // namespace

int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, const std::string& typeOpt,
                    std::ostream& out, std::ostream& err) {
  const std::string command = args.empty() ? "" : args[0];
  // The count includes the command word itself; 0 marks an unknown command, an empty argument list
  // among them.
  const size_t operands = command == "list" ? 1 : command == "get" ? 2 : command == "set" ? 3 : 0;
  if (operands == 0 || args.size() != operands) {
    err << "zandrik prefs: " << (operands == 0 ? "unknown command \"" + command + "\"" : "wrong number of operands for " + command)
        << "\n" << kUsageText << "\n";
    return kUsage;
  }
  std::optional<PrefType> type;
  if (!typeOpt.empty()) {
    type = PrefTypeFromName(typeOpt);
    if (!type || command != "set") {
      err << "zandrik prefs: " << (type ? "--type applies to set only" : "unknown type \"" + typeOpt + "\"") << "\n"
          << kUsageText << "\n";
      return kUsage;
    }
  }

  // Check the value before the store is touched: a rejected set changes nothing.
  PrefValue value;
  if (command == "set") {
    std::string error;
    if (!ParseValue(args[2], type ? *type : InferType(args[2]), value, error)) {
      err << "zandrik prefs: cannot set \"" << args[1] << "\": " << error
          << (type ? "" : " (give --type string to store it as text)") << "\n";
      return kUsage;
    }
  }

  std::unique_ptr<SqlitePrefsStore> store = SqlitePrefsStore::Open(dataDir);
  if (!store) {
    err << "zandrik prefs: cannot open the store in " << dataDir << "\n";
    return kNotFound;
  }

  if (command == "list") {
    for (const PrefEntry& e : store->List())
      out << Escaped(e.key) << '\t' << PrefTypeName(TypeOf(e.value)) << '\t' << Escaped(ValueText(e.value)) << '\n';
    return kDone;
  }
  if (command == "get") {
    const std::optional<PrefValue> found = store->Get(args[1]);
    if (!found) {
      err << "zandrik prefs: no key \"" << args[1] << "\" in " << store->Path() << "\n";
      return kNotFound;
    }
    // Printed raw, unlike in list, so a script gets the exact text of the value plus one newline.
    out << ValueText(*found) << '\n';
    return kDone;
  }
  // Only set is left here, and its value was parsed above.
  if (!store->Set(args[1], std::move(value))) {
    err << "zandrik prefs: could not save \"" << args[1] << "\" in " << store->Path() << ": " << store->WriteBlock()
        << "\n";
    return kNotFound;
  }
  return kDone;
}

int RunPrefsCommand(const std::string& dataDir, const std::vector<std::string>& args, const std::string& typeOpt) {
  return RunPrefsCommand(dataDir, args, typeOpt, std::cout, std::cerr);
}
