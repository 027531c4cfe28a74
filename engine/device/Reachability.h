// Reachability: how the machine reaches the network, from its interfaces. A
// local network when an interface other than loopback is up and running with a
// routable address; the carrier's data network when only mobile data
// interfaces (rmnet, wwan, ccmni, pdp, v4-rmnet) have one; otherwise none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/device.h"

struct NetworkInterfaceInfo {
  std::string name;       // "eth0", "wlan0", "rmnet_data0"
  bool up = false;        // up and running
  bool loopback = false;
  std::string address;    // numeric IPv4 or IPv6; empty when the interface has none
};

class Reachability {
 public:
  // Decides from a list of interfaces (one entry per address).
  static NetworkReachability Classify(const std::vector<NetworkInterfaceInfo>& interfaces);
  // The machine's interfaces now (getifaddrs); empty when they cannot be read.
  static std::vector<NetworkInterfaceInfo> ListInterfaces();
  // "none", "lan" or "carrier" (any case); nothing for anything else.
  static std::optional<NetworkReachability> FromSetting(std::string_view value);
};
