// The settings files' one reader: each bad member is named with its file and
// path and keeps its default, values (identifiers, tokens) are never quoted,
// and a broken or hostile document is refused with the parser's reason.
#include <gtest/gtest.h>

#include "engine/core/SettingsReader.h"
#include "tests/engine/services/LogCapture.h"

namespace {
// Holds one value of each kind the settings reader handles, preset to defaults that the tests can
// recognise. The helper below parses a document, reports unknown names, and lets the reader
// overwrite a field only when its member is acceptable. The tests feed it JSON text and compare
// the result with a freshly built sample, while a LogCapture, created before the reader runs,
// shows which warnings were given. Documents that cannot be parsed at all are tested through Parse
// directly.
struct SettingsReaderSample {
  std::string text = "keep";
  bool flag = true;
  double number = 0.5;
  double seconds = 10;
  uint64_t count = 7;
  std::string id = "keep";
};

// Reads the section "s" of `text` the way the settings files do.
SettingsReaderSample ReadSettingsReaderSample(SettingsReader& r, const std::string& text) {
  SettingsReaderSample out;
  // The second argument ends up at the tail of the warning when the document is refused; the
  // caller then gets the sample with its defaults untouched.
  std::optional<JsonData> doc = r.Parse(text, "the defaults hold");
  if (!doc) return out;
  r.Known(*doc, "", {"s"});
  // Null when the section is absent or is not an object, so the fields keep their defaults. A
  // document holding only "t" therefore gives one warning, for the unknown name, and none for the
  // missing section.
  if (const JsonData* s = r.Section(*doc, "", "s")) {
    r.Known(*s, "s", {"text", "flag", "number", "seconds", "count", "id"});
    r.Text(*s, "s", "text", out.text);
    r.Flag(*s, "s", "flag", out.flag);
    // Both limits are allowed: 1 is read, 1.5 is refused.
    r.Number(*s, "s", "number", 0, 1, out.number);
    r.Seconds(*s, "s", "seconds", out.seconds);
    r.Count(*s, "s", "count", out.count);
    // Unlike the other members, a string of the wrong shape is still stored, with a warning. Only
    // a value that is not a string leaves the default.
    r.Id(*s, "s", "id", 6, true, out.id);
  }
  return out;
}
}  // namespace

TEST(SettingsReader, ABadMemberIsNamedByFileAndPathAndKeepsItsDefault) {
  struct Case {
    const char* text;
    const char* named;  // in the one warning
  };
  // Each document has exactly one thing wrong, so exactly one warning is expected. The last case
  // has a newline inside a member name, which must be logged in escaped form and not break the
  // line.
  for (const Case& c : {
           Case{R"({"s": {"text": 5}})", "s.text is an integer, expected a string"},
           Case{R"({"s": {"flag": "yes"}})", "s.flag is a string, expected true or false"},
           Case{R"({"s": {"number": 1.5}})", "s.number must be a number from 0 to 1"},
           Case{R"({"s": {"number": "0.5"}})", "s.number must be a number from 0 to 1"},
           Case{R"({"s": {"seconds": 0}})", "s.seconds must be a positive number of seconds"},
           Case{R"({"s": {"seconds": -2.5}})", "s.seconds must be a positive number of seconds"},
           Case{R"({"s": {"count": -1}})", "s.count must be a whole number, 0 or more"},
           Case{R"({"s": {"count": 2.5}})", "s.count must be a whole number, 0 or more"},
           Case{R"({"s": {"id": 12}})", "s.id is not a string"},
           Case{R"({"s": {"colour": "red"}})", "unknown member s.colour"},
           Case{R"({"t": {}})", "unknown member t"},
           Case{R"({"s": [1, 2]})", "s is an array, expected an object"},
           Case{"{\"s\": {\"te\\nxt\": 1}}", "unknown member s.te\\nxt"},
       }) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    SettingsReader r("settings/sample.json");
    const SettingsReaderSample s = ReadSettingsReaderSample(r, c.text);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(log.Count(LogLevel::Warning, {}), 1) << log.Dump();
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"settings/sample.json: ", c.named})) << log.Dump();
    // A new sample supplies the expected values, so changing a default in the struct needs no
    // change here.
    const SettingsReaderSample defaults;
    EXPECT_EQ(s.text, defaults.text);
    EXPECT_EQ(s.flag, defaults.flag);
    EXPECT_EQ(s.number, defaults.number);
    EXPECT_EQ(s.seconds, defaults.seconds);
    EXPECT_EQ(s.count, defaults.count);
    EXPECT_EQ(s.id, defaults.id);
  }
}

TEST(SettingsReader, GoodMembersReadAndAMisshapenIdIsUsedWithoutBeingQuoted) {
  LogCapture log;
  SettingsReader r("sample.json");
  const SettingsReaderSample s = ReadSettingsReaderSample(
      r, R"({"s": {"text": "hi", "flag": false, "number": 1, "seconds": 2.5, "count": 3, "id": "c0ffee"}})");
  EXPECT_TRUE(r.ok()) << log.Dump();
  EXPECT_EQ(s.text, "hi");
  EXPECT_FALSE(s.flag);
  EXPECT_EQ(s.number, 1);
  EXPECT_EQ(s.seconds, 2.5);
  EXPECT_EQ(s.count, 3u);
  EXPECT_EQ(s.id, "c0ffee");

  SettingsReader secret("sample.json");
  const SettingsReaderSample used = ReadSettingsReaderSample(secret, R"({"s": {"id": "secret-key"}})");
  EXPECT_EQ(used.id, "secret-key");
  EXPECT_TRUE(log.Has(LogLevel::Warning, {"sample.json", "s.id is not 6 hexadecimal digits; used as it is"}));
  // The warning names the member and the expected form only, since an identifier may be a secret.
  EXPECT_FALSE(log.Mentions("secret-key"));
}

TEST(SettingsReader, ABrokenOrHostileDocumentIsRefusedWithTheReason) {
  struct Case {
    std::string text;
    const char* reason;
  };
  // Opened and closed in equal number, so the text is well-formed JSON and can be refused only for
  // its depth.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // The first text stops after six characters, so the error is placed at column 7, just past its
  // end. The last one starts with a complete object, but what follows it makes the whole document
  // invalid.
  for (const Case& c : {
           Case{"{\"s\": ", "not valid JSON: line 1, column 7"},
           Case{"[1, 2]", "not a JSON object (it is an array)"},
           Case{"{\"s\": " + deep + "}", "nested deeper than"},
           Case{"{\"s\": {}} trailing secret-body", "not valid JSON"},
       }) {
    // Shortened because the nested case is over 200 characters long.
    SCOPED_TRACE(c.text.substr(0, 40));
    LogCapture log;
    SettingsReader r("sample.json");
    EXPECT_FALSE(r.Parse(c.text, "the defaults hold"));
    EXPECT_FALSE(r.ok());
    // One warning has to carry all three parts: the file's name, the parser's reason and the
    // caller's note on what happens instead.
    EXPECT_TRUE(log.Has(LogLevel::Warning, {"sample.json: not a JSON object", c.reason, "; the defaults hold"}))
        << log.Dump();
    EXPECT_FALSE(log.Mentions("secret-body")) << "a document's text never reaches the log";
  }
  // A file that cannot be opened gives an empty result, not an exception.
  EXPECT_FALSE(SettingsReader::ReadFile("/nonexistent/zandrik/sample.json"));
}
