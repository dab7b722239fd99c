// Meshes read from OBJ files: a good file loads, a damaged one is refused with a line naming it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshBuilder.h"
#include "support/Harness.h"

using namespace engine;

namespace {

// OBJ indices count from 1 and a corner reads position/uv/normal. With three positions, three uvs
// and one normal, a case can append one bad face and know which limit it passes.
const char* kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1/1 2/2/1 3/3/1\n";

TEST(MeshBuilderObj, TriangleLoadsMirroredInZWithItsNormalsAndUvs) {
  testing_support::TempDir dir;
  const std::string file = dir.File("tri.obj");
  // The added face uses a fourth position and gives neither uvs nor normals, so the file mixes
  // full and bare corners.
  testing_support::WriteFile(file, std::string(kTriangle) + "v 0 0 2\nf 1 2 4\n");
  auto m = MeshBuilder::FromObjFile(file);
  ASSERT_TRUE(m);
  // Each face corner becomes its own vertex: positions 1 and 2 are used by both faces and are
  // stored twice.
  EXPECT_EQ(m->vertexCount(), 6);
  EXPECT_EQ(m->triangles().size(), 6u);
  // Only the fourth position has a depth, so the last corner must hold its 2 with the sign turned.
  EXPECT_EQ(m->vertices()[5].z, -2.0f);
  EXPECT_EQ(m->normals().size(), 6u);
  EXPECT_TRUE(m->uv().empty()) << "the second face has no uvs, so none are kept";
  for (const Vector3& n : m->normals()) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f) << "normals were worked out";
}

// Negative indices count back from the newest vertex, so with three vertices -1 is the third and
// -7 falls before the first. Numbers such as 1e999 are too large for a float and have to be caught
// after parsing, since the text itself is well formed.
TEST(MeshBuilderObj, FilesWithoutUsableFacesAreRefusedNamingTheFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "no faces"},
      {"garbage",
       "\x7f"
       "ELF\x02\x01 not a mesh\n{\"json\": true}\n",
       "no faces"},
      {"all zero", std::string(512, '\0'), "no faces"},
      {"vertices only", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\n", "no faces"},
      {"vertex index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n", "face 1 uses vertex 9 of 3"},
      {"relative index before the start", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -7\n", "uses vertex"},
      {"quad index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3 5\n", "face"},
      {"normal index past the end", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//4\n", "uses normal 4 of 1"},
      {"uv index past the end", std::string(kTriangle) + "f 1/9 2/1 3/1\n", "uses texture coordinate 9 of 3"},
      {"NaN position", "v 0 0 0\nv 0e999 0 0\nv 0 1 0\nf 1 2 3\n", "vertex 2 has a position that is not a finite"},
      {"infinite position", "v 0 0 0\nv 1 0 0\nv 0 1e999 0\nf 1 2 3\n", "vertex 3 has a position that is not a finite"},
      {"infinite normal", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn -1e999 0 1\nf 1//1 2//1 3//1\n", "normal 1 is not a finite"},
  };
  testing_support::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir.File("bad.obj");
    testing_support::WriteFile(file, c.text);
    LogCapture log;
    // A refusal is a null result plus an error line, and both are checked, because a caller sees
    // only the null.
    EXPECT_FALSE(MeshBuilder::FromObjFile(file));
    EXPECT_TRUE(log.Contains(LogLevel::Error, file));
    EXPECT_TRUE(log.Contains(c.reason));
  }
}

}  // namespace
