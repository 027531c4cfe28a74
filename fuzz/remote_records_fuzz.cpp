// Remote configuration from outside: a fetched document, each of its values
// read as every record, the JSON reader's own round trip, and the services
// settings file. Nothing may crash, and what is parsed writes back as itself.
#include <string>

#include "engine/services/RemoteDocument.h"
#include "engine/services/ServiceSettings.h"
#include "fuzz/FuzzTarget.h"
#include "game/services/RemoteRecords.h"
#include "platform/remote_config.h"
#include "platform/runtime/log.h"

namespace {
void ReadEveryRecord(std::string_view text, std::string_view key) {
  JsonUtility::FromJson<AdConfig>(text, key);
  JsonUtility::FromJson<OpenAdConfig>(text, key);
  JsonUtility::FromJson<RateCf>(text, key);
  JsonUtility::FromJson<WifiCf>(text, key);
  JsonUtility::FromJson<LoadingCf>(text, key);
  JsonUtility::FromJson<LevelCf>(text, key);
  if (auto r = JsonUtility::FromJson<RewardCf>(text, key)) {
    // A record written out reads back as the same record.
    const std::string once = JsonUtility::ToJson(*r);
    auto back = JsonUtility::FromJson<RewardCf>(once, key);
    if (!back || JsonUtility::ToJson(*back) != once) FuzzFailure("a record as written reads back different", text);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Debug::SetQuiet(true), true);
  (void)quiet;
  const std::string_view text = AsText(data, size);

  RemoteDocument doc;
  std::string error;
  if (ParseRemoteDocument(text, doc, error))
    for (const auto& [key, value] : doc.entries) ReadEveryRecord(value, key);
  ReadEveryRecord(text, "fuzz");

  if (auto parsed = JsonData::Parse(text)) {
    const std::string once = parsed->Dump();
    auto back = JsonData::Parse(once);
    if (!back || back->Dump() != once) FuzzFailure("JSON as written reads back different", text);
  }
  ServiceSettings::FromText(std::string(text), "services.json");
  return 0;
}
