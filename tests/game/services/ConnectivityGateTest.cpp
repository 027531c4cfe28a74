// The connectivity gate from its shipped prefab: off (the panel untouched) until
// remote values arrive, then the panel follows the network frame by frame when
// the switch asks for a connection and never shows when it does not; the
// panel's button hands the Wi-Fi plugin the activity and opens the settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/services/EmbeddedAndroidBridge.h"
#include "engine/services/EmbeddedRemoteConfig.h"
#include "game/services/AutoDetectConnection.h"
#include "game/services/RemoteConfigCtrl.h"
#include "platform/runtime.h"
#include "tests/game/services/ShippedPrefabWorld.h"
#include "platform/runtime/device.h"
#include "platform/runtime/ui/Button.h"

namespace {

class ConnectivityGateTest : public ShippedPrefabWorld {
 protected:
  ConnectivityGateTest() {
  }
  ~ConnectivityGateTest() override {
    Application::ForceInternetReachability(std::nullopt);
    std::filesystem::remove(document);
  }

  void SetUp() override {
    GameObject* go = InstantiatePrefab("ConnectionGate", {0, 0, 0});
    ASSERT_NE(go, nullptr) << log.Dump();
    gate = go->GetComponent<AutoDetectConnection>();
    ASSERT_NE(gate, nullptr);
    Transform* error = go->transform()->Find("PanelError");
    ASSERT_NE(error, nullptr);
    panel = error->gameObject();
  }

  // Starts the remote configuration on `body` (nothing: offline) and waits
  // for its sequence to end.
  void StartRemote(std::optional<std::string> body) {
    std::string address;
    if (body) {
      std::ofstream(document) << *body;
      address = "file:" + document.string();
    }
    remote.reset();
    if (ctrl) Object::Destroy(ctrl->gameObject());
    world.Tick(kFrame);
    remote = std::make_unique<EmbeddedRemoteConfig>(EmbeddedRemoteConfig::Settings{address, 2.0}, &world);
    ctrl = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfigCtrl>();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && ctrl->phase() != RemoteConfigCtrl::Phase::Activated &&
           ctrl->phase() != RemoteConfigCtrl::Phase::Stopped) {
      world.Tick(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void Network(bool on) {
    Application::ForceInternetReachability(on ? NetworkReachability::ReachableViaLocalAreaNetwork
                                               : NetworkReachability::NotReachable);
  }

  std::unique_ptr<EmbeddedRemoteConfig> remote;
  std::filesystem::path document =
      std::filesystem::temp_directory_path() / ("zk-gate-" + std::to_string(::getpid()) + ".json");
  RemoteConfigCtrl* ctrl = nullptr;
  AutoDetectConnection* gate = nullptr;
  GameObject* panel = nullptr;
};
}  // namespace

TEST_F(ConnectivityGateTest, AnOnlineStartWithTheDefaultSwitchShowsThePanelWithinAFrameOfLosingTheNetwork) {
  Network(true);
  StartRemote("{}");
  EXPECT_TRUE(gate->mustNetwork());
  EXPECT_EQ(log.Count(LogLevel::Info, {"Remote config updated"}), 1);
  EXPECT_FALSE(panel->activeSelf());
  Network(false);
  world.Tick(kFrame);
  EXPECT_TRUE(panel->activeSelf());
  Network(true);
  world.Tick(kFrame);
  EXPECT_FALSE(panel->activeSelf()) << "it goes by itself once the connection is back";
}

TEST_F(ConnectivityGateTest, OffThePanelIsNeverTouched) {
  struct Case {
    const char* name;
    std::optional<std::string> document;
  };
  for (const Case& c : {Case{"offline start", std::nullopt},
                        Case{"switch off", std::string(R"({"offline_play_on_off": {"id": 1, "on": false}})")}}) {
    SCOPED_TRACE(c.name);
    Network(false);
    StartRemote(c.document);
    EXPECT_FALSE(gate->mustNetwork());
    for (int i = 0; i < 5; ++i) world.Tick(kFrame);
    EXPECT_FALSE(panel->activeSelf());
    // Opened by something else, it is left as it is.
    panel->SetActive(true);
    Network(true);
    world.Tick(kFrame);
    EXPECT_TRUE(panel->activeSelf());
    panel->SetActive(false);
  }
}

TEST_F(ConnectivityGateTest, TheButtonOpensTheWifiSettingsThroughThePlugin) {
  panel->SetActive(true);
  auto* button = GameObject::Find("ConnectionCanvas/PanelError/Window/BtnWifi")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);

  // Without a bridge the call is logged and nothing breaks.
  button->Click();
  EXPECT_EQ(log.Count(LogLevel::Warning, {"android bridge: none installed"}), 1);

  {
    EmbeddedAndroidBridge headless;
    button->Click();
    EXPECT_EQ(headless.wifiSettingsOpened(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"wifi settings: open", "no display"}), 1);
  }
  std::vector<std::string> started;
  EmbeddedAndroidBridge windowed(true, [&](const std::vector<std::string>& argv) {
    started.push_back(argv[0]);
    return argv[0] == "nm-connection-editor";
  });
  button->Click();
  EXPECT_EQ(started, (std::vector<std::string>{"gnome-control-center", "systemsettings", "nm-connection-editor"}));
  EXPECT_EQ(log.Count(LogLevel::Info, {"wifi settings: open (nm-connection-editor)"}), 1);

  // The plugin needs the activity before it can open anything.
  AndroidJavaObject plugin = AndroidJavaObject::Create(AutoDetectConnection::kWifiPluginClass);
  plugin.Call("OnOpenSetting");
  EXPECT_EQ(windowed.wifiSettingsOpened(), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, {"OnOpenSetting: no activity set"}), 1);
}
