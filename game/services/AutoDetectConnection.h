// AutoDetectConnection: the connectivity gate. When the operators require play
// online (the remote switch "offline_play_on_off"), it covers the game with an
// error panel whenever the device has no network, and the panel's button opens
// the device's Wi-Fi settings through the app's native settings plugin. Until
// remote values are active, and for a whole run started offline, it is off and
// never touches the panel.
#pragma once

#include "platform/runtime/behaviour.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"

class AutoDetectConnection : public Behaviour {
 public:
  // The app's native Wi-Fi settings plugin, outside the game's code.
  static constexpr const char* kWifiPluginClass = "com.zandrik.plugins.WifiSetting";

  static void Reflect(ClassBuilder<AutoDetectConnection>& b);

  void Start() override;
  void Update() override;

  // The error panel's button: hands the plugin the current activity and asks
  // it to open the Wi-Fi settings screen.
  void OnClickOpenWifi();
  // Listener of RemoteConfigCtrl::EvtUpdateConfig: reads the switch.
  void OnUpdateRemote();

  bool mustNetwork() const { return _mustNetwork; }

 private:
  Ref<GameObject> _panelError;
  bool _mustNetwork = false;
};
