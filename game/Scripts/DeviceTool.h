#pragma once
// Facts about the device and its network, gathered without any network traffic.
#include <optional>
#include <string>
#include <vector>

class DeviceTool {
 public:
  enum class AddressType { IPv4 = 0, IPv6 = 1 };
  enum class OperationalStatus { Up, Down, Unknown };

  // The key of the random install id in the key-value store.
  static constexpr const char* kInstallIdKey = "InstallId";

  DeviceTool() = delete;

  // The public address is never looked up from the game: always empty.
  static std::string GetExtranetIp();
  // Hardware addresses are not collected: always empty.
  static std::vector<std::string> GetMACList(OperationalStatus operationalStatus, bool isAppendName);
  // The last local address of that family over every interface, in listing order; empty when there is none;
  // nullopt for IPv6 where the system has no IPv6. Throws std::system_error when interfaces cannot be listed.
  static std::optional<std::string> GetLocalIp(AddressType addressType);
  static std::string GetDeviceModel();
  // A random id made once per install and kept in the key-value store, not a hardware identifier.
  static std::string GetDeviceUniqueIdentifier();
  static std::string GetDeviceName();

  static bool IsValidInstallId(const std::string& id);
};
