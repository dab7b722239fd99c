// World poses stay right when moves only mark what is not dirty yet, and change stamps reach descendants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/Transform.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class TransformTest : public testing_support::WorldTest {
 protected:
  TransformTest() : root(world.CreateObject("root")), mid(root.CreateChild("mid")), leaf(mid.CreateChild("leaf")) {
    root.transform().SetLocalScale({2, 1, 0.5f});
    mid.transform().SetLocalPosition({1, 2, 3});
    mid.transform().SetLocalRotation(Quaternion::Euler(10, 40, -20));
    mid.transform().SetLocalScale({1, 3, 1});
    leaf.transform().SetLocalPosition({-2, 0.5f, 4});
    leaf.transform().SetLocalRotation(Quaternion::Euler(0, -70, 15));
  }
  // The world matrix from the local poses alone, as the full product.
  static Matrix4x4 Expected(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? Expected(*t.parent()) * local : local;
  }
  static void ExpectMatrix(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(a.m[c][r], b.m[c][r], 1e-4f) << "column " << c << " row " << r;
  }
  SceneObject& root;
  SceneObject& mid;
  SceneObject& leaf;
};

TEST_F(TransformTest, RepeatedMovesAboveADirtyLeafStillReachIt) {
  Transform& t = leaf.transform();
  ExpectMatrix(t.localToWorldMatrix(), Expected(t));
  // Only the first move marks the subtree; the later ones find it dirty and stop.
  root.transform().SetPosition({5, 0, 0});
  mid.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
  root.transform().SetRotation(Quaternion::Euler(0, 0, 30));
  ExpectMatrix(t.localToWorldMatrix(), Expected(t));
  EXPECT_NEAR(t.rotation().x * t.rotation().x + t.rotation().y * t.rotation().y + t.rotation().z * t.rotation().z +
                  t.rotation().w * t.rotation().w,
              1, 1e-5f);
  // Moving the middle once its leaf is clean marks the leaf again.
  mid.transform().SetLocalPosition({0, 0, 0});
  ExpectMatrix(t.localToWorldMatrix(), Expected(t));
}

// The world scale is the product of the local scales from the transform up, bit for bit, through scales
// set away from one and back again at every level.
TEST_F(TransformTest, LossyScaleIsTheProductUpTheChainAsScalesComeAndGo) {
  auto product = [](const Transform& t) {
    Vector3 s = t.localScale();
    for (const Transform* p = t.parent(); p; p = p->parent()) s = Vector3::Scale(s, p->localScale());
    return s;
  };
  struct Case {
    const char* what;
    Vector3 root, mid, leaf;
  };
  const Case cases[] = {
      {"all one", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
      {"only the root", {0.3f, 7, -2}, {1, 1, 1}, {1, 1, 1}},
      {"only the leaf", {1, 1, 1}, {1, 1, 1}, {3, 0.1f, 1}},
      {"one axis off one", {1, 1, 1}, {1, 1.0000001f, 1}, {1, 1, 1}},
      {"every level", {2, 1, 0.5f}, {1, 3, 1}, {0.7f, -1, 1.1f}},
      {"a zero", {1, 1, 1}, {0, 1, 1}, {5, 5, 5}},
      {"back to one", {1, 1, 1}, {1, 1, 1}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root.transform().SetLocalScale(c.root);
    mid.transform().SetLocalScale(c.mid);
    leaf.transform().SetLocalScale(c.leaf);
    for (const Transform* t : {&root.transform(), &mid.transform(), &leaf.transform()}) {
      const Vector3 got = t->lossyScale(), want = product(*t);
      EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0)
          << t->owner()->name() << ": " << got.x << " " << got.y << " " << got.z;
    }
  }
}

TEST_F(TransformTest, ChangeCountGrowsForEveryMoveAboveAndHasChangedClears) {
  Transform& t = leaf.transform();
  t.SetHasChanged(false);
  uint64_t seen = t.changeCount();
  EXPECT_FALSE(t.hasChanged());
  for (Transform* mover : {&root.transform(), &mid.transform(), &t}) {
    mover->SetLocalPosition(mover->localPosition() + Vector3{0, 1, 0});
    EXPECT_GT(t.changeCount(), seen);
    EXPECT_TRUE(t.hasChanged());
    seen = t.changeCount();
    t.SetHasChanged(false);
  }
  // Moving a sibling subtree leaves it alone; re-parenting counts as a change.
  SceneObject& other = root.CreateChild("other");
  other.transform().SetLocalPosition({9, 9, 9});
  EXPECT_EQ(t.changeCount(), seen);
  leaf.SetParent(&other, true);
  EXPECT_GT(t.changeCount(), seen);

  // A move above a transform that is still waiting to be recomputed reaches it too.
  seen = t.changeCount();
  t.SetLocalPosition({1, 1, 1});
  other.transform().SetLocalPosition({0, 9, 9});
  const uint64_t above = other.transform().changeCount();
  EXPECT_EQ(t.changeCount(), above);
  EXPECT_GT(above, seen);
}

TEST_F(TransformTest, InversesAndPoseWritesMatchTheFullMatrices) {
  Transform& t = leaf.transform();
  Matrix4x4 inv = Expected(t).inverse();
  ExpectMatrix(t.worldToLocalMatrix(), inv);
  Vector3 p{3, -1, 7};
  Vector3 back = t.InverseTransformPoint(t.TransformPoint(p));
  EXPECT_NEAR(back.x, p.x, 1e-4f);
  EXPECT_NEAR(back.y, p.y, 1e-4f);
  EXPECT_NEAR(back.z, p.z, 1e-4f);
  // After a move the cached inverse follows.
  mid.transform().SetLocalPosition({4, 4, 4});
  ExpectMatrix(t.worldToLocalMatrix(), Expected(t).inverse());

  // One write of both gives what the two single writes give.
  Vector3 pos{1, 2, 3};
  Quaternion rot = Quaternion::Euler(20, 30, 40);
  t.SetPositionAndRotation(pos, rot);
  Matrix4x4 both = t.localToWorldMatrix();
  t.SetPosition({0, 0, 0});
  t.SetPosition(pos);
  t.SetRotation(rot);
  ExpectMatrix(both, t.localToWorldMatrix());
  EXPECT_NEAR(t.position().x, 1, 1e-4f);
  // A singular parent gives a zero inverse rather than garbage.
  root.transform().SetLocalScale({0, 1, 1});
  ExpectMatrix(t.worldToLocalMatrix(), Expected(t).inverse());
}

}  // namespace

namespace {

TEST_F(TransformTest, AMoveListenerHearsTheFirstChangeAfterEachVisitFromAnyAncestor) {
  std::vector<uint32_t> heard;
  const Transform& t = leaf.transform();
  // Listening starts on a dirty transform: a move above must still reach it.
  leaf.transform().SetLocalPosition({0, 1, 0});
  t.ListenForMoves(&heard, 7);
  auto visit = [&] {
    t.changeCount();
    t.ClearMoveNoted();
    heard.clear();
  };
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"own move", [&] { leaf.transform().SetLocalPosition({1, 1, 0}); }},
      {"root move", [&] { root.transform().SetPosition({0, 3, 0}); }},
      {"middle turn", [&] { mid.transform().SetLocalRotation(Quaternion::Euler(0, 30, 0)); }},
      {"root scale", [&] { root.transform().SetLocalScale({1, 1, 1}); }},
      {"reparented", [&] { leaf.SetParent(&root, true); }},
      {"new parent moved", [&] { root.transform().SetPosition({0, 0, 9}); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    // Later moves, with the pose read between them, report nothing new until the visit.
    (void)t.position();
    root.transform().SetPosition(root.transform().position() + Vector3{1, 0, 0});
    EXPECT_EQ(heard, std::vector<uint32_t>{7});
    visit();
  }
  t.ListenForMoves(nullptr, 0);
  root.transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(heard.empty());
}

}  // namespace

namespace {

// The cached world pose is the full product of the local poses to the last bit, for the poses a car's parts
// take (turned, mirrored, squashed), and a rotation too long to normalise turns into no rotation.
TEST_F(TransformTest, WorldPosesAreTheFullProductExactly) {
  struct Case {
    const char* what;
    Quaternion rotation;
    Vector3 scale;
    Quaternion expectedLocal;
  };
  const Quaternion turned = Quaternion::Euler(33, -121, 7.5f), flipped = Quaternion::Euler(-80, 15, 170);
  const Case cases[] = {
      {"turned", turned, {1, 1, 1}, turned.normalized()},
      {"mirrored and squashed", flipped, {-1, 0.25f, 3}, flipped.normalized()},
      {"not unit", Quaternion(0, 0.6f, 0, 0.6f), {1, 1, 1}, Quaternion(0, 0.6f, 0, 0.6f).normalized()},
      {"too long to normalise", Quaternion(3e30f, 0, 3e30f, 0), {1, 2, 1}, Quaternion::identity()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mid.transform().SetLocalRotation(c.rotation);
    mid.transform().SetLocalScale(c.scale);
    const Quaternion local = mid.transform().localRotation();
    EXPECT_EQ(local.x, c.expectedLocal.x);
    EXPECT_EQ(local.y, c.expectedLocal.y);
    EXPECT_EQ(local.z, c.expectedLocal.z);
    EXPECT_EQ(local.w, c.expectedLocal.w);
    for (const Transform* t : {&mid.transform(), &leaf.transform()}) {
      const Matrix4x4 want = Expected(*t);
      const Matrix4x4& got = t->localToWorldMatrix();
      for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) EXPECT_EQ(got.m[col][row], want.m[col][row]) << col << "," << row;
      const Quaternion q = t->parent()->rotation() * t->localRotation();
      const Quaternion r = t->rotation();
      EXPECT_TRUE(r.x == q.x && r.y == q.y && r.z == q.z && r.w == q.w) << r.x << " " << r.y << " " << r.z << " " << r.w;
      EXPECT_EQ(t->position().y, want.m[3][1]);
    }
  }
}

}  // namespace

namespace {

// The move walk follows its own links: after every kind of change to the hierarchy a move of the root must
// reach each part below it once and leave their world poses right.
TEST_F(TransformTest, MovesReachEveryPartOnceAfterTheHierarchyChanges) {
  SceneObject& a = mid.CreateChild("a");
  SceneObject& b = mid.CreateChild("b");
  SceneObject& c = root.CreateChild("c");
  b.CreateChild("b1");
  SceneObject& gone = mid.CreateChild("gone");
  gone.CreateChild("gone1");
  std::vector<uint32_t> heard;
  std::vector<SceneObject*> tagged;  // index = tag
  auto preOrder = [](SceneObject& o, std::vector<SceneObject*>& out, auto&& self) -> void {
    out.push_back(&o);
    for (const auto& ch : o.children()) self(*ch, out, self);
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"as built", [] {}},
      {"last child made first", [&] { gone.SetSiblingIndex(0); }},
      {"first child made last", [&] { gone.transform().SetAsLastSibling(); }},
      {"child moved to the middle", [&] { a.transform().SetSiblingIndex(1); }},
      {"middle destroyed", [&] { world.DestroyImmediate(&gone); }},
      {"subtree moved under another", [&] { b.SetParent(&c, true); }},
      {"inserted before the first", [&] {
         SceneObject& n = root.CreateChild("n");
         n.SetSiblingIndex(0);
       }},
      {"children detached", [&] { c.transform().DetachChildren(); }},
      {"detached one adopted back", [&] { b.SetParent(&leaf, false); }},
  };
  for (const Change& ch : changes) {
    SCOPED_TRACE(ch.what);
    ch.apply();
    tagged.clear();
    preOrder(root, tagged, preOrder);
    for (uint32_t i = 0; i < tagged.size(); ++i) tagged[i]->transform().ListenForMoves(&heard, i);
    heard.clear();
    root.transform().SetLocalPosition(root.transform().localPosition() + Vector3{0.5f, 0, 0});
    std::vector<uint32_t> want(tagged.size());
    for (uint32_t i = 0; i < want.size(); ++i) want[i] = i;
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, want);
    for (SceneObject* o : tagged) {
      ExpectMatrix(o->transform().localToWorldMatrix(), Expected(o->transform()));
      o->transform().ListenForMoves(nullptr, 0);
    }
  }
}

}  // namespace

namespace {

// Moves walk only what was read since the last move, so the bookkeeping of which parts are clean must survive
// any mix of reads, moves, visits and hierarchy changes. A long seeded run of them: every read must be the full
// product to the bit, and every waiting listener must hear each move at or above it exactly once.
TEST_F(TransformTest, AnyMixOfReadsMovesAndHierarchyChangesKeepsPosesAndReports) {
  std::vector<SceneObject*> parts{&root, &mid, &leaf};
  for (int i = 0; i < 9; ++i) parts.push_back(&parts[static_cast<size_t>(i * 7 % (i + 3))]->CreateChild("p"));
  std::vector<uint32_t> heard;
  std::vector<int> waiting(parts.size(), 0);  // 1: listening and not told yet; 2: told, not visited
  std::mt19937 rng(20261231);
  auto pick = [&] { return parts[rng() % parts.size()]; };
  auto index = [&](SceneObject* o) { return static_cast<size_t>(std::find(parts.begin(), parts.end(), o) - parts.begin()); };
  auto isAtOrBelow = [](const SceneObject* o, const SceneObject* above) {
    for (; o; o = o->parent())
      if (o == above) return true;
    return false;
  };
  // What a change of `moved` must tell: every waiting listener at or below it (none when it did not move).
  auto expectTold = [&](SceneObject* moved, const char* what, bool isMove = true) {
    std::vector<uint32_t> want;
    for (size_t i = 0; i < parts.size(); ++i)
      if (isMove && waiting[i] == 1 && isAtOrBelow(parts[i], moved)) {
        want.push_back(static_cast<uint32_t>(i));
        waiting[i] = 2;
      }
    std::sort(heard.begin(), heard.end());
    ASSERT_EQ(heard, want) << what << " of " << index(moved);
    heard.clear();
  };
  for (int step = 0; step < 3000; ++step) {
    SceneObject* o = pick();
    Transform& t = o->transform();
    const size_t i = index(o);
    const float f = static_cast<float>(rng() % 1000) / 250.0f - 2;
    switch (rng() % 9) {
      case 0:
      case 1:
        t.SetLocalPosition({f, f * 0.5f, 1 - f});
        expectTold(o, "position");
        break;
      case 2:
        t.SetLocalRotation(Quaternion::Euler(f * 40, 10 - f * 20, f * 7));
        expectTold(o, "rotation");
        break;
      case 3:
        t.SetPositionAndRotation({f, 2, -f}, Quaternion::Euler(0, f * 30, 0));
        expectTold(o, "pose");
        break;
      case 4: {  // a read, checked to the bit against the full product
        const Matrix4x4 want = Expected(t);
        const Matrix4x4& got = t.localToWorldMatrix();
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) ASSERT_EQ(got.m[c][r], want.m[c][r]) << "step " << step << " part " << i;
        break;
      }
      case 5:  // start listening, or visit after a report, or stop
        if (waiting[i] == 0 && !t.moveQueue()) {
          t.ListenForMoves(&heard, static_cast<uint32_t>(i));
          waiting[i] = 1;
        } else if (waiting[i] == 2) {
          t.ClearMoveNoted();
          waiting[i] = 1;
        } else if (waiting[i] == 1 && rng() % 4 == 0) {
          t.ListenForMoves(nullptr, 0);
          waiting[i] = 0;
        }
        break;
      case 6:
        if (o != &root) {
          t.SetSiblingIndex(static_cast<int>(rng() % 4));
          expectTold(o, "sibling order", false);  // a new place among siblings is no move
        }
        break;
      case 7: {
        SceneObject* to = pick();
        if (o == &root || to == o->parent() || isAtOrBelow(to, o)) break;
        o->SetParent(to, rng() % 2 == 0);
        expectTold(o, "new parent");
        break;
      }
      case 8:
        t.SetLocalScale({1 + f * 0.1f, 1, 1 - f * 0.05f});
        expectTold(o, "scale");
        break;
    }
  }
  for (SceneObject* o : parts) o->transform().ListenForMoves(nullptr, 0);
}

// A clean part taken out of the hierarchy must leave no trace on its parent's walk: destroyed between reads
// and moves, and the hierarchy torn down with clean parts in it.
TEST_F(TransformTest, DestroyingCleanPartsLeavesTheWalkSound) {
  SceneObject& a = mid.CreateChild("a");
  SceneObject& b = mid.CreateChild("b");
  SceneObject& c = mid.CreateChild("c");
  b.CreateChild("b1");
  std::vector<uint32_t> heard;
  for (SceneObject* o : {&a, &b, &c}) (void)o->transform().position();
  c.transform().ListenForMoves(&heard, 3);
  world.DestroyImmediate(&b);  // between two clean siblings
  root.transform().SetLocalPosition({0, 4, 0});
  EXPECT_EQ(heard, std::vector<uint32_t>{3});
  ExpectMatrix(a.transform().localToWorldMatrix(), Expected(a.transform()));
  ExpectMatrix(c.transform().localToWorldMatrix(), Expected(c.transform()));
  c.transform().ListenForMoves(nullptr, 0);
  world.DestroyImmediate(&mid);  // with clean parts below
  root.transform().SetLocalPosition({0, 5, 0});
  EXPECT_NEAR(root.transform().position().y, 5, 1e-6f);
}

}  // namespace

namespace {

// A position or rotation with any part infinite or NaN is refused with a line naming the object and leaves the
// pose as it was (nothing below turns dirty); a pose write refuses only its bad half. Every part is tried, as
// the finite test looks at them all at once.
TEST_F(TransformTest, WritesThatAreNotFiniteAreRefusedPartByPart) {
  const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  Transform& t = mid.transform();
  const Vector3 p0 = t.localPosition();
  const Quaternion q0 = t.localRotation();
  const Quaternion turn = Quaternion::Euler(5, 6, 7).normalized();
  auto same = [](Quaternion a, Quaternion b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  for (float v : bad)
    for (int part = 0; part < 4; ++part) {
      SCOPED_TRACE(testing::Message() << "value " << v << " in part " << part);
      Quaternion q = turn;
      (&q.x)[part] = v;
      Vector3 p{1, 2, 3};
      if (part < 3) (&p.x)[part] = v;
      log.Clear();
      (void)leaf.transform().localToWorldMatrix();
      const uint64_t seen = leaf.transform().changeCount();
      t.SetLocalRotation(q);
      EXPECT_TRUE(same(t.localRotation(), q0));
      EXPECT_EQ(log.Count("mid: refused a rotation that is not finite"), 1);
      if (part < 3) {
        t.SetLocalPosition(p);
        EXPECT_EQ(t.localPosition(), p0);
        EXPECT_EQ(log.Count("mid: refused a position that is not finite"), 1);
      }
      EXPECT_EQ(leaf.transform().changeCount(), seen);
      // Half good, half bad: the good half is taken.
      t.SetPositionAndRotation(t.position(), q);
      EXPECT_TRUE(same(t.localRotation(), q0));
      if (part < 3) {
        t.SetPositionAndRotation(p, turn * t.parent()->rotation());
        EXPECT_EQ(t.localPosition(), p0);
        EXPECT_NEAR(Quaternion::Dot(t.rotation(), turn * t.parent()->rotation()), 1, 1e-5f);
        t.SetLocalRotation(q0);
      }
      ExpectMatrix(leaf.transform().localToWorldMatrix(), Expected(leaf.transform()));
    }
}

}  // namespace
