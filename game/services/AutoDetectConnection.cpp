/*
 * Shows or hides an error panel according to network reachability. Start subscribes to
 * configuration updates, each update copies the switch into _mustNetwork, and Update acts on that
 * flag. The button handler works independently of it.
 */
#include "game/services/AutoDetectConnection.h"

#include "game/services/RemoteConfigCtrl.h"
#include "platform/android_bridge.h"
#include "platform/runtime/device.h"
#include "platform/runtime/log.h"

void AutoDetectConnection::Reflect(ClassBuilder<AutoDetectConnection>& b) {
  b.Field("_panelError", &AutoDetectConnection::_panelError)
      .Field("_mustNetwork", &AutoDetectConnection::_mustNetwork)
      .Operation("OnClickOpenWifi", &AutoDetectConnection::OnClickOpenWifi);
}

void AutoDetectConnection::Start() {
  // Passing this as the owner makes the list skip the callback once the component is destroyed.
  RemoteConfigCtrl::EvtUpdateConfig.Add(this, [this] { OnUpdateRemote(); });
  if (!_panelError) Debug::LogWarning("AutoDetectConnection on '" + gameObject()->name() + "': _panelError is not set");
}

void AutoDetectConnection::OnUpdateRemote() {
  if (RemoteConfigCtrl* remote = RemoteConfigCtrl::Instance) _mustNetwork = remote->ConfigWifi().on;
  Debug::Log("Remote config updated");
}

void AutoDetectConnection::Update() {
  if (!_mustNetwork) return;
  GameObject* panel = _panelError.get();
  if (!panel) return;
  const bool offline = Application::internetReachability() == NetworkReachability::NotReachable;
  // Compared first, so SetActive is called only when the state changes, not on every update.
  if (panel->activeSelf() != offline) panel->SetActive(offline);
}

void AutoDetectConnection::OnClickOpenWifi() {
  AndroidJavaObject activity = AndroidBridge::CurrentActivityOrEmpty();
  AndroidJavaObject plugin = AndroidJavaObject::Create(kWifiPluginClass);
  // The activity is handed over before the call that opens the settings.
  plugin.Call("OnSetActivity", {activity});
  plugin.Call("OnOpenSetting");
}
