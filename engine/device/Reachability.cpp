/*
 * Turns the system's interface list into plain records, one per IPv4 or IPv6 address, and reduces
 * such records to a single answer. Classify works only on the list it is given, so it can be fed
 * either ListInterfaces' result or a hand-made list. FromSetting bypasses both by naming the
 * answer directly.
 */
#include "engine/device/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace {

bool IsMobileData(std::string_view name) {
  // Matched from the first character, so "rmnet_data0" fits "rmnet" but "v4-rmnet0" needs its own
  // entry.
  for (std::string_view prefix : {"rmnet", "wwan", "ccmni", "pdp", "v4-rmnet", "rev_rmnet"})
    if (name.substr(0, prefix.size()) == prefix) return true;
  return false;
}

// Link-local and unspecified addresses do not reach past the cable.
bool IsRoutable(const std::string& address) {
  in_addr v4{};
  // Tried as IPv4, then as IPv6; empty or malformed text parses as neither and counts as not
  // routable.
  if (inet_pton(AF_INET, address.c_str(), &v4) == 1) {
    const uint32_t a = ntohl(v4.s_addr);
    if (a == 0) return false;
    if ((a >> 24) == 127) return false;          // loopback
    if ((a >> 16) == ((169u << 8) | 254u)) return false;  // 169.254/16
    return true;
  }
  in6_addr v6{};
  if (inet_pton(AF_INET6, address.c_str(), &v6) == 1) {
    if (IN6_IS_ADDR_UNSPECIFIED(&v6) || IN6_IS_ADDR_LOOPBACK(&v6) || IN6_IS_ADDR_LINKLOCAL(&v6)) return false;
    return true;
  }
  return false;
}

}  // namespace

NetworkReachability Reachability::Classify(const std::vector<NetworkInterfaceInfo>& interfaces) {
  bool carrier = false;
  for (const NetworkInterfaceInfo& i : interfaces) {
    if (!i.up || i.loopback || !IsRoutable(i.address)) continue;
    // Like a phone: Wi-Fi or a cable wins over mobile data when both are up.
    if (!IsMobileData(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    // Only remembered, because a later entry may still be a local network: rmnet0 followed by
    // wlan0 gives the local network.
    carrier = true;
  }
  return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> Reachability::ListInterfaces() {
  std::vector<NetworkInterfaceInfo> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // getifaddrs can list an interface without an address, so this is checked before the family is
    // read.
    if (!a->ifa_addr || !a->ifa_name) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    NetworkInterfaceInfo info;
    info.name = a->ifa_name;
    info.up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
    info.loopback = a->ifa_flags & IFF_LOOPBACK;
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr)
                                        : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
    // If the conversion fails the address stays empty, and Classify skips the entry.
    if (inet_ntop(family, raw, text, sizeof text)) info.address = text;
    out.push_back(std::move(info));
  }
  freeifaddrs(list);
  return out;
}

std::optional<NetworkReachability> Reachability::FromSetting(std::string_view value) {
  std::string v(value);
  // Taken as unsigned char because tolower is undefined for negative values other than EOF.
  std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
  if (v == "none") return NetworkReachability::NotReachable;
  if (v == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
  if (v == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
  return std::nullopt;
}
