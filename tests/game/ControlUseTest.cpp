/*
 * Checks that MobileControllerAnalysis reports the first use of each touch control once the
 * tutorial is done, and that DeviceTool hands out a local install id and little else about the
 * device. The control tests call the handlers by name and compare recorded events with flags in
 * the key-value store, which also holds the install id.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

#include "ServicesTest.h"
#include "engine/storage/KeyValueStore.h"
#include "game/Scripts/DeviceTool.h"
#include "game/Scripts/MobileControllerAnalysis.h"

using game_tests::ServicesTest;

namespace {

class ControlUseTest : public ServicesTest {
 protected:
  ControlUseTest() {
    world->CreateObject("Analytics").AddComponent<FirebaseInit>();
    controls = &world->CreateObject("Controls").AddComponent<MobileControllerAnalysis>();
    // Lets both services become ready; events logged earlier would be dropped and the counts would
    // stay at 0.
    Run(0.5);
  }
  MobileControllerAnalysis* controls = nullptr;
};

// The touch controls' press events call these by name (scene wiring).
struct ControlCase {
  const char* method;
  const char* key;
  const char* event;
};

const ControlCase kControls[] = {
    {"FirstClickBrake", "FirstClickBrake", "Game_ClickingBrake"},
    {"FirstClickThrottle", "FirstClickThrottle", "Game_ClickingThrottle"},
    {"FirstClickArrows", "FirstClickArrows", "Game_ClickingArrows"},
};

}  // namespace

TEST_F(ControlUseTest, FirstUseAfterTheTutorialIsReportedOnce) {
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.event);
    // The previous case leaves this key set, so it is removed to start each control before the end
    // of the tutorial.
    engine::KeyValueStore::Shared().DeleteKey("Guide");
    ASSERT_TRUE(controls->CallMethod(c.method));
    EXPECT_EQ(Count(EventsTo("analytics"), c.event), 0);
    // A press during the tutorial must not use up the flag, or the first real use would never be
    // reported.
    EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey(c.key));

    engine::KeyValueStore::Shared().SetInt("Guide", 0);  // only its presence counts
    controls->CallMethod(c.method);
    // The second press finds the flag already stored and sends nothing.
    controls->CallMethod(c.method);
    EXPECT_EQ(Count(EventsTo("analytics"), c.event), 1);
    EXPECT_EQ(Count(EventsTo("social"), c.event), 1);
    EXPECT_TRUE(log.Contains(std::string("Logged event: ") + c.event));
    engine::KeyValueStore onDisk(std::filesystem::path(data.path()) / "prefs.json");
    EXPECT_EQ(onDisk.GetInt(c.key), 1);
  }
}

TEST(DeviceTool, GathersNothingThatLeavesTheDevice) {
  EXPECT_EQ(DeviceTool::GetExtranetIp(), "");
  EXPECT_TRUE(DeviceTool::GetMACList(DeviceTool::OperationalStatus::Up, true).empty());
  auto ip = DeviceTool::GetLocalIp(DeviceTool::AddressType::IPv4);
  ASSERT_TRUE(ip.has_value());
  in_addr parsed{};
  // An empty string is an accepted answer, for example without a network; anything else has to
  // parse as an IPv4 address.
  if (!ip->empty()) {
    EXPECT_EQ(inet_pton(AF_INET, ip->c_str(), &parsed), 1) << *ip;
  }
  EXPECT_FALSE(DeviceTool::GetDeviceModel().empty());
}

TEST_F(ControlUseTest, TheInstallIdIsRandomStoredAndRenewedWhenDamaged) {
  std::string id = DeviceTool::GetDeviceUniqueIdentifier();
  EXPECT_TRUE(DeviceTool::IsValidInstallId(id)) << id;
  EXPECT_EQ(DeviceTool::GetDeviceUniqueIdentifier(), id);
  // Text that fails the id check is replaced with a new id and a warning, not passed on to
  // callers.
  engine::KeyValueStore::Shared().SetString(DeviceTool::kInstallIdKey, "../../not-an-id");
  std::string renewed = DeviceTool::GetDeviceUniqueIdentifier();
  EXPECT_TRUE(DeviceTool::IsValidInstallId(renewed));
  EXPECT_NE(renewed, id);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "install id is damaged"));
}
