/*
 * Answers questions about the device from local system calls and the key-value store. Only the
 * install id has stored state: it is read, checked by IsValidInstallId and replaced by a new one
 * from NewInstallId when it does not pass. The other answers are worked out afresh on each call.
 */
#include "game/Scripts/DeviceTool.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

bool HasIPv6() {
  // Opening a datagram socket sends nothing; it only shows whether the system supports the address
  // family.
  int fd = ::socket(AF_INET6, SOCK_DGRAM, 0);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

std::string NewInstallId() {
  std::random_device rd;
  std::uint32_t w[4];
  for (auto& x : w) x = rd();
  // Version 4, variant 1: a random UUID.
  w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u;
  // The version bits make a low half of 0xABCD into 0x4BCD, so the third group starts with 4; the
  // variant bits make the fourth start with 8, 9, a or b.
  w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u;
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", w[0], w[1] >> 16, w[1] & 0xFFFFu, w[2] >> 16,
                     w[2] & 0xFFFFu, w[3]);
}

}  // namespace

std::string DeviceTool::GetExtranetIp() { return {}; }

std::vector<std::string> DeviceTool::GetMACList(OperationalStatus /*operationalStatus*/, bool /*isAppendName*/) {
  return {};
}

std::optional<std::string> DeviceTool::GetLocalIp(AddressType addressType) {
  if (addressType == AddressType::IPv6 && !HasIPv6()) return std::nullopt;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
  int family = addressType == AddressType::IPv4 ? AF_INET : AF_INET6;
  std::string last;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // getifaddrs may list an interface without an address, so the pointer is tested before its
    // family is read.
    if (!a->ifa_addr || a->ifa_addr->sa_family != family) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr);
    // Each match overwrites the one before, which is why the last address wins.
    if (::inet_ntop(family, raw, text, sizeof text)) last = text;
  }
  ::freeifaddrs(list);
  return last;
}

std::string DeviceTool::GetDeviceModel() {
  utsname u{};
  if (::uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.machine;
}

std::string DeviceTool::GetDeviceUniqueIdentifier() {
  engine::KeyValueStore& store = engine::KeyValueStore::Shared();
  std::string id = store.GetString(kInstallIdKey);
  if (IsValidInstallId(id)) return id;
  // An absent key is simply the first run; only a value that is present but malformed earns the
  // warning.
  if (store.HasKey(kInstallIdKey))
    engine::Log::Warning("DeviceTool: the stored install id is damaged; a new one is made");
  id = NewInstallId();
  store.SetString(kInstallIdKey, id);
  store.Save();
  return id;
}

std::string DeviceTool::GetDeviceName() {
  char name[HOST_NAME_MAX + 1] = {};
  // One byte is held back so that the zeroed buffer stays terminated even if a long name is cut
  // off.
  if (::gethostname(name, sizeof name - 1) != 0) return "unknown";
  return name;
}

// Checks the shape only: 36 characters, dashes between groups of 8-4-4-4-12 and lowercase hex
// digits. Uppercase digits fail, and the version and variant bits are not looked at.
bool DeviceTool::IsValidInstallId(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    char c = id[i];
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}
