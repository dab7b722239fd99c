// The stored damage state: its text form, save and load on both paths, and states that do not fit the car.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "DamageRig.h"
#include "engine/storage/KeyValueStore.h"
#include "vehicle/Others/VEKO_DamageData.h"

using engine::Vector3;
using veko_test::DamageRig;

namespace {

// Takes damage states through ToJson and FromJson on their own, then through Save, Load and Delete
// of a whole rig with the key-value store between them. The rig tests share one pattern: switch
// threading, call Save or Load, let Settle finish the work, switch threading off, and only then
// look at the log, the mesh and the wheels. The store is shared by all rigs, so each test uses its
// own save name.
const Vector3 kFront{0, 0.5f, 1};
std::string Stored(const std::string& name) { return engine::KeyValueStore::Shared().GetString(name + "_DamageData"); }

}  // namespace

TEST(StoredDamage, TextKeepsMemberOrderAndObjectVectorsAndReadsArraysToo) {
  VEKO_Damage::DamageData d;
  d.originalMeshData = {{{{1.5f, -2, 0.1f}}}};
  d.damagedMeshData = {{{{1, 2, 3}}}};
  d.originalWheelData = {{{0, 0.4f, 1.2f}, engine::Quaternion::Euler(0, 3, 0)}};
  d.damagedWheelData = d.originalWheelData;
  d.lightData = {true, false};
  const std::string text = VEKO_DamageData::ToJson(d);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the original mesh comes first and its vectors are objects with x, y, z in that order.
  EXPECT_EQ(
      text.rfind("{\"originalMeshData\":[{\"meshVerts\":[{\"x\":1.5,\"y\":-2,\"z\":0.1}]}],\"damagedMeshData\"", 0), 0u)
      << text;
  const size_t a = text.find("originalWheelData"), b = text.find("damagedWheelData"), c = text.find("lightData");
  EXPECT_TRUE(a < b && b < c);
  EXPECT_NE(text.find("\"wheelRotation\":{\"x\":"), std::string::npos);
  VEKO_Damage::DamageData back;
  std::string error;
  ASSERT_TRUE(VEKO_DamageData::FromJson(text, back, error)) << error;
  EXPECT_EQ(back.originalMeshData[0].meshVerts, d.originalMeshData[0].meshVerts);
  EXPECT_EQ(back.damagedWheelData[0].wheelPosition, d.damagedWheelData[0].wheelPosition);
  EXPECT_EQ(back.originalWheelData[0].wheelRotation.y, d.originalWheelData[0].wheelRotation.y);
  EXPECT_EQ(back.lightData, d.lightData);

  // The same members with vectors as plain arrays: three numbers for a position, four for a
  // rotation. Empty lists are accepted too.
  const char* arrays =
      R"({"originalMeshData":[{"meshVerts":[[1,2,3]]}],"damagedMeshData":[{"meshVerts":[[4,5,6]]}],
          "originalWheelData":[{"wheelPosition":[0,1,2],"wheelRotation":[0,0,0,1]}],"damagedWheelData":[],
          "lightData":[]})";
  ASSERT_TRUE(VEKO_DamageData::FromJson(arrays, back, error)) << error;
  EXPECT_EQ(back.damagedMeshData[0].meshVerts[0], (Vector3{4, 5, 6}));
  EXPECT_EQ(back.originalWheelData[0].wheelPosition, (Vector3{0, 1, 2}));

  // In turn: no text, an unclosed object, a vector of two numbers, a number too large for a float,
  // a number where a bool belongs, and text after the closing brace.
  for (const char* bad : {"", "{", R"({"originalMeshData":[{"meshVerts":[[1,2]]}]})",
                          R"({"originalMeshData":[{"meshVerts":[{"x":1e99}]}]})", R"({"lightData":[1]})", "{} x"}) {
    // Starts filled, so that a failed read which had already cleared or replaced the light list
    // would show.
    VEKO_Damage::DamageData keep = d;
    EXPECT_FALSE(VEKO_DamageData::FromJson(bad, keep, error)) << bad;
    EXPECT_EQ(keep.lightData, d.lightData);
  }
}

// Every float comes back bit for bit, whichever way it is written: the writer's shortest form, exponents,
// spaces, reordered members. The damaged copy shares most vertices with the original and must still differ
// where a dent is.
TEST(StoredDamage, EveryFloatReadsBackExactly) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<uint32_t> bits;
  // Hand-picked edges: negative zero, the smallest normal float, values near the largest one, and
  // neighbours of 1 that differ only in the last bit.
  std::vector<Vector3> verts = {{0, -0.0f, 1e-7f},         {123456.789f, -3.4e38f, 1.17549435e-38f},
                                {0.1f, 0.2f, 0.3f},         {16777217.0f, 8388609.5f, 1e15f},
                                {-2.5e-5f, 7.0e-12f, 0.5f}, {1.00000012f, 0.99999994f, 3.14159274f}};
  while (verts.size() < 3000) {
    float f[3];
    for (float& x : f) {
      // Raw bit patterns spread the values over all exponents, subnormals included. Infinities and
      // NaN have no JSON number, so they are swapped for a finite value below about 100.4.
      uint32_t b = bits(rng);
      std::memcpy(&x, &b, sizeof x);
      if (!std::isfinite(x)) x = static_cast<float>(b % 100000) / 997.0f;
    }
    verts.push_back({f[0], f[1], f[2]});
  }
  VEKO_Damage::DamageData d;
  d.originalMeshData = {{verts}};
  d.damagedMeshData = d.originalMeshData;
  d.damagedMeshData[0].meshVerts[7].y += 0.25f;
  VEKO_Damage::DamageData back;
  std::string error;
  ASSERT_TRUE(VEKO_DamageData::FromJson(VEKO_DamageData::ToJson(d), back, error)) << error;
  ASSERT_EQ(back.originalMeshData.size(), 1u);
  ASSERT_EQ(back.damagedMeshData.size(), 1u);
  for (size_t i = 0; i < verts.size(); ++i) {
    // Bytes are compared because float equality takes -0 and 0 for the same value, and a lost sign
    // would pass unseen.
    EXPECT_EQ(std::memcmp(&back.originalMeshData[0].meshVerts[i], &verts[i], sizeof(Vector3)), 0) << i;
    EXPECT_EQ(std::memcmp(&back.damagedMeshData[0].meshVerts[i], &d.damagedMeshData[0].meshVerts[i], sizeof(Vector3)),
              0)
        << i;
  }

  // The reader is laxer than strict JSON: "1." without decimals and "00.5" with a doubled leading
  // zero must both be read. Members go by name, not position, and "-0" keeps its sign.
  const struct {
    const char* text;
    Vector3 want;
  } forms[] = {{R"({"x":1.5e2,"y":-2E-1,"z":3})", {150, -0.2f, 3}},
               {R"({ "z" : 0.1 , "x" : 0.30000001, "y":7 })", {0.30000001f, 7, 0.1f}},
               {R"({"x":1.,"y":00.5,"z":-0})", {1, 0.5f, -0.0f}},
               {R"([0.1,0.2,0.3])", {0.1f, 0.2f, 0.3f}}};
  for (const auto& form : forms) {
    const std::string text = std::string(R"({"originalMeshData":[{"meshVerts":[)") + form.text + "]}]}";
    ASSERT_TRUE(VEKO_DamageData::FromJson(text, back, error)) << form.text << ": " << error;
    EXPECT_EQ(std::memcmp(&back.originalMeshData[0].meshVerts[0], &form.want, sizeof(Vector3)), 0) << form.text;
  }
}

// Saved from a dented car, loaded into a fresh one: the same dents, at once or after the pool hop.
TEST(StoredDamage, SaveThenLoadBringsBackTheDents) {
  // Round 0 saves and loads directly, round 1 with threading on; both must give the same result.
  for (int threaded = 0; threaded < 2; ++threaded) {
    std::vector<Vector3> dented;
    std::vector<Vector3> wheels;
    {
      DamageRig rig;
      rig.damage->saveName = "Hatch";
      rig.Hit(60000, kFront);
      rig.t.Frames(1);
      // Mesh and wheel positions are taken before Save, as the truth the loaded car is held
      // against.
      dented = rig.Shown();
      for (const auto& w : rig.car->AllWheelColliders()) wheels.push_back(w->transform().localPosition());
      engine::LogCapture log;
      rig.Threads(threaded == 1);
      rig.damage->Save();
      rig.Settle();
      rig.Threads(false);
      EXPECT_TRUE(log.Contains("Damage Saved For Car")) << threaded;
      EXPECT_FALSE(Stored("Hatch").empty());
      // Same store file across rigs: carry the text over.
      const std::string text = Stored("Hatch");
      DamageRig fresh;
      fresh.damage->saveName = "Hatch";
      engine::KeyValueStore::Shared().SetString("Hatch_DamageData", text);
      fresh.Threads(threaded == 1);
      fresh.damage->Load();
      fresh.Settle();
      fresh.Threads(false);
      EXPECT_TRUE(log.Contains("Damage data loaded on vehicle named: Car")) << threaded;
      // Exact equality is fair here although the state went through text, since floats are written
      // so that they read back unchanged.
      EXPECT_EQ(fresh.Shown(), dented) << threaded;
      for (size_t i = 0; i < wheels.size(); ++i)
        EXPECT_EQ(fresh.car->AllWheelColliders()[i]->transform().localPosition(), wheels[i]);
      // A loaded car must still be repairable: the saved state carries the original mesh beside
      // the damaged one, and the dents have to go again.
      fresh.damage->repairNow = true;
      fresh.t.Frames(1);
      EXPECT_LT(fresh.MaxOffset(), 0.002f);
    }
  }
}

// A state taken from another car (other vertex or wheel counts), or none at all, changes nothing.
TEST(StoredDamage, StateThatDoesNotFitIsRefused) {
  DamageRig rig;
  rig.damage->saveName = "Other";
  engine::LogCapture log;
  // Nothing has been saved under this name in the test yet, so Load has to report the missing
  // state.
  rig.damage->Load();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Damage data couldn't found on the vehicle named: Car!"));

  VEKO_Damage::DamageData good;
  // Filled from the rig itself, so this state fits the car, and each case below spoils just one
  // thing in a copy of it.
  good.Initialize(*rig.damage);
  struct Case {
    const char* what;
    void (*spoil)(VEKO_Damage::DamageData&);
  } cases[] = {
      {"short mesh", [](VEKO_Damage::DamageData& d) { d.damagedMeshData[0].meshVerts.pop_back(); }},
      {"long mesh",
       [](VEKO_Damage::DamageData& d) {
         // Both lists grow alike and still agree with each other, so only a comparison with the
         // car's own mesh can reveal the misfit. The extra mesh and the missing wheel work the
         // same way.
         d.originalMeshData[0].meshVerts.push_back({});
         d.damagedMeshData[0].meshVerts.push_back({});
       }},
      {"extra mesh",
       [](VEKO_Damage::DamageData& d) {
         d.originalMeshData.push_back({});
         d.damagedMeshData.push_back({});
       }},
      {"fewer wheels",
       [](VEKO_Damage::DamageData& d) {
         d.originalWheelData.pop_back();
         d.damagedWheelData.pop_back();
       }},
  };
  const std::vector<Vector3> before = rig.Shown();
  for (const Case& c : cases) {
    VEKO_Damage::DamageData bad = good;
    // Moves the whole damaged mesh by 0.3, so that a state applied even in part would show in
    // Shown(). Without this, a wrongly accepted state could look just like the untouched car.
    for (auto& v : bad.damagedMeshData[0].meshVerts) v = v + Vector3{0, 0, -0.3f};
    c.spoil(bad);
    engine::KeyValueStore::Shared().SetString("Other_DamageData", VEKO_DamageData::ToJson(bad));
    for (int threaded = 0; threaded < 2; ++threaded) {
      // The message is the same for every case and both paths; without clearing, an earlier
      // refusal would satisfy the check below.
      log.Clear();
      rig.Threads(threaded == 1);
      rig.damage->Load();
      rig.Settle();
      rig.Threads(false);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Damage data doesn't fit the vehicle named: Car!")) << c.what;
      EXPECT_EQ(rig.Shown(), before) << c.what;
      // The damage part's own list must keep its size as well, not only the mesh on show.
      EXPECT_EQ(rig.damage->damagedMeshData[0].meshVerts.size(), before.size()) << c.what;
      EXPECT_TRUE(rig.damage->repaired) << c.what;
    }
  }
}

TEST(StoredDamage, DeleteRemovesTheKey) {
  DamageRig rig(false);
  rig.damage->saveName = "Gone";
  rig.damage->Save();
  // Read straight after Save with no Settle between, so on this path the key must be written by
  // the time Save returns.
  EXPECT_TRUE(engine::KeyValueStore::Shared().HasKey("Gone_DamageData"));
  rig.damage->Delete();
  EXPECT_FALSE(engine::KeyValueStore::Shared().HasKey("Gone_DamageData"));
}
