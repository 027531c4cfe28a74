#include "game/progression/LifeTimeCtrl.h"

#include "game/services/AdsManager.h"
#include "game/services/Analytics.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/log.h"
#include "platform/runtime/prefs.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"

void LifeTimeCtrl::Reflect(ClassBuilder<LifeTimeCtrl>& b) {
  b.Field("_timeLife", &LifeTimeCtrl::_timeLife);
}

void LifeTimeCtrl::Start() {
  std::string started = PlayerPrefs::GetString(kKeyDayStarted, "");
  if (started.empty()) {
    started = DateTime::Now().ToString();
    PlayerPrefs::SetString(kKeyDayStarted, started);
    if (AdsManager::Instance) AdsManager::Instance->IsFirstOpen = true;
    if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(true);
  }
  DateTime first;
  if (!DateTime::TryParse(started, first)) {
    // Written under another culture (the device's language changed since): the
    // first day is over by then in all likelihood, and nothing may be sent twice.
    Debug::LogWarning("LifeTimeCtrl: \"" + std::string(kKeyDayStarted) + "\" holds '" + started +
                      "', not a date of culture " + Culture::Current().Name() + "; play time is not tracked");
    gameObject()->SetActive(false);
    return;
  }
  // Only the day of the month counts: the same day of a later month counts again.
  if (first.Day() != DateTime::Now().Day()) gameObject()->SetActive(false);
}

void LifeTimeCtrl::Update() {
  _timeLife += Time::deltaTime();
  for (int i = 0; i < 6; ++i) {
    const int minutes = EventCatalogue::PLAY_TIME_MINUTES[i];
    if (_sent[i] || _timeLife < static_cast<float>(minutes * 60)) continue;
    if (std::optional<AttributionKey> key = EventCatalogue::PlayTimeKey(minutes)) OnPushEvent(*key);
    _sent[i] = true;
    Analytics::LogEvent(EventCatalogue::PlayTime(minutes));
  }
}

void LifeTimeCtrl::OnPushEvent(AttributionKey key) { Analytics::TrackEvent(key); }
