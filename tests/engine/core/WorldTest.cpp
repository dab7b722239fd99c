/*
 * Covers two duties of the world: running fixed steps within bounds, and loading scenes from a
 * build list and JSON files. The step tests drive whole frames and count updates on a probe. The
 * scene tests write their files into a temporary assets folder and check that a refused entry or
 * file is logged, yields no scene and leaves the active one alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "Probe.h"
#include "engine/core/Assets.h"
#include "support/Harness.h"

using namespace engine;
using core_test::Probe;

namespace {

class WorldFrame : public testing_support::WorldTest {};

TEST_F(WorldFrame, FixedStepIsKeptWithinItsBounds) {
  // Each case must end its frames; a step too small once ran without end and 1e-30 never moved the sum.
  struct Case {
    float asked;
    float used;
    bool warned;
  };
  // A positive step beyond a bound is moved to that bound with a warning; one within the bounds is
  // kept silently.
  const Case cases[] = {
      {1e-7f, Time::kMinFixedDeltaTime, true},
      {1e-30f, Time::kMinFixedDeltaTime, true},
      {5.0f, Time::kMaxFixedDeltaTime, true},
      {0.01f, 0.01f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    log.Clear();
    Time::SetFixedDeltaTime(c.asked);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), c.used);
    EXPECT_EQ(log.Contains(LogLevel::Warning, "is outside"), c.warned);
    Frames(2);
  }
  // Written straight into the clock, a bad step is mended by the frame itself.
  world.time().fixedDeltaTime = 1e-30f;
  Frames(1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::kMinFixedDeltaTime);
  // Zero is not moved to the lower bound like 1e-30 but refused with an error, so the step mended
  // by the last frame stays.
  Time::SetFixedDeltaTime(0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Fixed time step 0 refused"));
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), Time::kMinFixedDeltaTime) << "a refused step changes nothing";
}

TEST_F(WorldFrame, FixedStepsPerFrameAreCappedAndTheDropIsReportedOnce) {
  Probe& p = world.CreateObject("o").AddComponent<Probe>();
  Frames(1);
  Time::SetFixedDeltaTime(Time::kMinFixedDeltaTime);
  const int before = p.fixedUpdates;
  Frames(3, 0.3f);  // 3,000 steps due each frame
  // Each of the three frames has more steps due than the cap and drops the rest, yet only one line
  // may be logged for all of them.
  EXPECT_EQ(p.fixedUpdates - before, 3 * Time::kMaxFixedStepsPerFrame);
  EXPECT_EQ(log.Count("fixed time were dropped"), 1);
  // The dropped time is gone: a normal frame afterwards runs only its own steps.
  const int after = p.fixedUpdates;
  // 0.3 s made 3,000 steps, so one step is 0.0001 s and 0.01 s makes 100. The tolerance of one
  // allows for rounding; time carried over from the capped frames would push the count far higher.
  Frames(1, 0.01f);
  EXPECT_NEAR(p.fixedUpdates - after, 100, 1);
}

class WorldScenes : public testing_support::WorldTest {
 protected:
  void SetUp() override {
    // The root is shared by the whole process, so TearDown has to set it back for the tests that
    // follow.
    Assets::SetRoot(assets.path() + "/game");
    testing_support::WriteFile(assets.File("game/scenes/Good.json"), R"({"objects": [{"name": "good"}]})");
    // Lies one level above the root, just where "../../outside" leads from the scenes folder. As
    // the file exists, a failed load can't be put down to a missing file.
    testing_support::WriteFile(assets.File("outside.json"), R"({"objects": [{"name": "outsider"}]})");
  }
  void TearDown() override { Assets::SetRoot(testing_support::SourceAssets()); }
  // The result speaks for the list as a whole: single bad entries are logged and still give true.
  bool LoadList(const std::string& text) {
    testing_support::WriteFile(assets.File("game/scenes/build.json"), text);
    return world.LoadBuildList(Assets::PathOf("scenes/build.json"));
  }
  testing_support::TempDir assets;
};

TEST_F(WorldScenes, BuildListRefusesNamesOutsideTheAssetsFolderAndKeepsTheOthersInPlace) {
  ASSERT_TRUE(LoadList(R"({"scenes": ["../../outside", "Good", "/etc/passwd", 7, "Good/../../../outside"]})"));
  ASSERT_EQ(world.buildList().size(), 5u) << "refused entries keep their place";
  // Scenes are loaded by index, so dropping the refused entry 0 would shift "Good" to 0 and make
  // every later index point at the wrong scene.
  EXPECT_EQ(world.BuildIndexOf("Good"), 1);
  for (int refused : {0, 2, 3, 4}) {
    SCOPED_TRACE(refused);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scene entry " + std::to_string(refused)));
    EXPECT_EQ(world.LoadSceneNow(refused), nullptr);
    // The asynchronous load still returns an object for a refused entry, already marked as failed,
    // where the direct load returns null.
    EXPECT_TRUE(world.LoadSceneAsync(refused)->failed);
  }
  EXPECT_EQ(world.Find("outsider"), nullptr);
  EXPECT_TRUE(log.Contains("scene entry 3 is not a name but number"));
  ASSERT_NE(world.LoadSceneNow(1), nullptr);
  EXPECT_NE(world.Find("good"), nullptr);
  // Lists set from code pass the same check when a scene is loaded.
  world.SetBuildList({"../../outside"});
  EXPECT_EQ(world.LoadSceneNow(0), nullptr);
  EXPECT_EQ(world.Find("outsider"), nullptr);
}

TEST_F(WorldScenes, BadBuildListEntryIsReportedByIndexNotByItsContents) {
  ASSERT_TRUE(LoadList(R"({"scenes": ["Good", {"hidden": ")" + std::string(10000, 'x') + R"("}]})"));
  EXPECT_TRUE(log.Contains("scene entry 1 is not a name but object"));
  EXPECT_FALSE(log.Contains("hidden"));
  // A node nested 100,000 deep once overflowed the stack while it was printed. A parser with a depth
  // limit may refuse the whole file instead; either way the run goes on and says so briefly.
  const int depth = 100000;
  // When the parser refuses the file, only the line length check below applies.
  if (LoadList(R"({"scenes": ["Good", )" + std::string(depth, '[') + std::string(depth, ']') + "]}")) {
    EXPECT_TRUE(log.Contains("scene entry 1 is not a name but array"));
  }
  // Covers the 10,000 character entry as well, since the log is not cleared in between.
  for (const auto& line : log.lines()) EXPECT_LT(line.text.size(), 400u);
}

TEST_F(WorldScenes, SceneFileThatIsMissingOrNotASceneReplacesNothing) {
  testing_support::WriteFile(assets.File("game/scenes/Broken.json"), R"({"objects": [{"name": )");
  testing_support::WriteFile(assets.File("game/scenes/List.json"), R"([{"name": "x"}])");
  testing_support::WriteFile(assets.File("game/scenes/BadObjects.json"), R"({"objects": {"name": "x"}})");
  testing_support::WriteFile(assets.File("game/scenes/BadScript.json"), R"({"inputScript": 3, "objects": []})");
  world.SetBuildList({"Good", "Missing", "Broken", "List", "BadObjects", "BadScript"});
  // A good scene has to be active first, or there would be nothing for the failed loads to
  // replace.
  ASSERT_NE(world.LoadSceneNow(0), nullptr);
  const struct {
    int index;
    const char* line;
  } cases[] = {{1, "Missing.json: cannot be opened"},
               {2, "Broken.json: not valid JSON"},
               {3, "a scene file must hold an object"},
               {4, "\"objects\" must be a list"},
               {5, "\"inputScript\" must be the name"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The file has to be judged before the old scene is torn down, as the checks below find that
    // scene still whole after each failure.
    EXPECT_EQ(world.LoadSceneNow(c.index), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
    EXPECT_EQ(world.activeScene().name(), "Good");
    EXPECT_NE(world.Find("good"), nullptr);
  }
}

TEST_F(WorldScenes, SceneFileNamesTheInputScriptOfItsRuns) {
  testing_support::WriteFile(assets.File("game/scenes/Scripted.json"),
                             R"({"inputScript": "DriveAround", "objects": []})");
  world.SetBuildList({"Good", "Scripted"});
  ASSERT_NE(world.LoadSceneNow(1), nullptr);
  EXPECT_EQ(world.activeScene().inputScript(), "DriveAround");
  // Good.json has no "inputScript", so a name left over from the scripted scene would show up
  // here.
  ASSERT_NE(world.LoadSceneNow(0), nullptr);
  EXPECT_EQ(world.activeScene().inputScript(), "");
}

}  // namespace
