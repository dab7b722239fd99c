/*
 * Feeds broken, missing and wrongly typed asset data to the engine and checks that what is logged
 * leads to the culprit while the rest still loads. The tests write JSON into a temporary asset
 * folder, or parse it in place, then read it through Assets, ObjectIO or Layers and compare the
 * result and the captured log. The small asset and component types exist to be named in those
 * records, which is why they are given fields and registered at the end.
 */
#include "engine/core/Assets.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/ObjectIO.h"
#include "support/Harness.h"

using namespace engine;

namespace assets_test {

class Gadget : public Asset {
 public:
  CD_TYPE(Gadget, Asset)
};

// The shared pointer is described as a field, so a record can fill it in by giving an asset name,
// as "gadget": "Missing" does below.
class GadgetUser : public Component {
 public:
  CD_COMPONENT(GadgetUser, Component)
  std::shared_ptr<Gadget> gadget;
  CD_FIELDS(gadget)
};

class BrokenRecord : public Asset {
 public:
  CD_TYPE(BrokenRecord, Asset)
  int value = 1;
  CD_FIELDS(value)
};

}  // namespace assets_test

// Makes a Gadget pointer read as an asset name instead of an inline object. It stands outside
// assets_test because a specialization of an engine template has to be declared in a namespace
// that encloses engine.
template <>
struct engine::FieldIO<std::shared_ptr<assets_test::Gadget>> : engine::AssetNameFieldIO<assets_test::Gadget> {};

namespace {

using assets_test::BrokenRecord;
using assets_test::Gadget;
using assets_test::GadgetUser;

class AssetFiles : public testing_support::TempAssetsTest {
 protected:
  void SetUp() override {
    // The loader returns null for whatever name it is given, so a Gadget reference fails without a
    // file having to be prepared.
    Assets::RegisterLoader<Gadget>([](std::string_view) { return std::shared_ptr<Gadget>(); });
  }
  // The layer table is reached through static functions and would outlive the test, leaving "Cars"
  // and "Cop" defined for the next one.
  void TearDown() override { Layers::ResetToDefaults(); }
};

TEST_F(AssetFiles, ABrokenOrMissingSettingsRecordIsReportedOncePerRun) {
  // The text stops after the colon, so it fails as JSON and not merely as a record with a bad
  // value.
  testing_support::WriteFile(assets.File("settings/BrokenRecord.json"), "{\"value\": ");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Assets::Settings<BrokenRecord>(), nullptr);
  EXPECT_EQ(log.Count("BrokenRecord.json"), 1);

  // Mended while running, it loads on the next read.
  testing_support::WriteFile(assets.File("settings/BrokenRecord.json"), "{\"value\": 12}");
  auto rec = Assets::Settings<BrokenRecord>();
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->value, 12);

  // A missing one is looked for on every read but said once.
  Assets::ClearCache();
  // The record with value 12 was loaded a moment ago; the cache is cleared so that it cannot
  // answer for the removed file.
  std::filesystem::remove(assets.File("settings/BrokenRecord.json"));
  log.Clear();
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Assets::Settings<BrokenRecord>(), nullptr);
  EXPECT_EQ(log.Count("BrokenRecord"), 1);
  testing_support::WriteFile(assets.File("settings/BrokenRecord.json"), "{\"value\": 3}");
  // Found without another ClearCache: having reported the file as missing must not stop later
  // reads from looking for it.
  ASSERT_NE(Assets::Settings<BrokenRecord>(), nullptr);
}

TEST_F(AssetFiles, AMissingAssetNamesTheFileAndFieldThatAskedForIt) {
  Json rec = Json::parse(R"({"name": "Car", "children": [{"name": "Body",
      "components": [{"type": "GadgetUser", "gadget": "Missing"}]}]})");
  SerialContext ctx;
  // Just the label used in messages; the record comes from the string above, not from this file.
  ctx.file = "scenes/Garage.json";
  auto obj = ObjectIO::Read(rec, ctx);
  // A reference that cannot be loaded leaves the object itself readable. The path in the message
  // runs from the root object down to the field.
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "Asset \"Missing\" could not be loaded (asked for by scenes/Garage.json: "
                           "Car.Body.GadgetUser.gadget)"));
}

TEST_F(AssetFiles, WrongTypesInTheLayerTableAreReported) {
  // Three kinds of bad entry beside good ones: "9x" is not a whole number, 10 has a number for its
  // name, and the second tag is a number. Tags are counted from 0, hence tags[1].
  testing_support::WriteFile(assets.File("layers.json"),
                             R"({"layers": {"8": "Cars", "9x": "Bad", "10": 5}, "tags": ["Cop", 7]})");
  // Bad entries do not fail the load: "Cars" and "Cop" are still taken, and a name that was
  // refused looks up as -1.
  EXPECT_TRUE(Layers::LoadTable(assets.File("layers.json")));
  EXPECT_EQ(LayerMask::NameToLayer("Cars"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Bad"), -1);
  EXPECT_TRUE(Layers::IsTagDefined("Cop"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers.json: layer entry \"9x\" must map an index to a name"));
  EXPECT_TRUE(
      log.Contains(LogLevel::Error, "layers.json: layer entry \"10\" must map an index to a name, found number"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers.json: tags[1] must be a name, found number"));

  log.Clear();
  // Here the sections themselves have the wrong kind, so each gets one message about the whole
  // section, and the load still returns true.
  testing_support::WriteFile(assets.File("layers.json"), R"({"layers": ["Cars"], "tags": "Cop"})");
  EXPECT_TRUE(Layers::LoadTable(assets.File("layers.json")));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers.json: \"layers\" must map layer indices to names, found array"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "layers.json: \"tags\" must be a list of names, found string"));
}

}  // namespace

CD_REGISTER(assets_test::Gadget)
CD_REGISTER(assets_test::GadgetUser)
CD_REGISTER(assets_test::BrokenRecord)
