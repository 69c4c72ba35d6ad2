/*
 * Checks bounds arithmetic and the mesh builders by measuring the triangles themselves: their
 * facing, area, edge lengths and vertex counts. One parameterised suite puts every listed shape
 * through the same checks, and the single tests cover extruding, merging, subdividing, flattening
 * and transforming. Facing is computed as cross(third - first, second - first), which must point
 * out of the surface; the operand order matters, since swapping it reverses every result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Bounds.h"
#include "engine/render/MeshBuilder.h"

namespace {

using namespace engine;

TEST(BoundsTest, TransformedBoxHoldsTheRotatedCorners) {
  // The second argument is the full size, so the half extents are 1.
  const Bounds unit(Vec3(0), Vec3(2, 2, 2));
  const Bounds turned = unit.Transformed(math::TRS(Vec3(10, 0, 0), math::Euler(0, 45, 0), Vec3(1)));
  EXPECT_NEAR(turned.center.x, 10.0f, 1e-5f);
  // Turned by 45 degrees about y, the corner at (1, 1) in the xz plane lands on an axis at a
  // distance of √2. The height is along the turning axis and stays as it was.
  EXPECT_NEAR(turned.extents.x, std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(turned.extents.y, 1.0f, 1e-5f);
}

TEST(BoundsTest, EncapsulateAndDistance) {
  // A box of zero size still counts as a point, so the origin remains inside whatever is added.
  Bounds b(Vec3(0), Vec3(0));
  b.Encapsulate(Vec3(2, -1, 0));
  // Centre -1 and size 2 span -2 to 0 in x and -1 to 1 in y and z. Together with the point (2, -1,
  // 0) that gives the corners below.
  b.Encapsulate(Bounds(Vec3(-1, 0, 0), Vec3(2, 2, 2)));
  EXPECT_EQ(b.Min(), Vec3(-2, -1, -1));
  EXPECT_EQ(b.Max(), Vec3(2, 1, 1));
  EXPECT_FLOAT_EQ(b.SqrDistance(Vec3(0)), 0.0f);
  // x = 5 lies 3 beyond the right side at 2, and 3 squared is 9. Points inside have distance zero.
  EXPECT_FLOAT_EQ(b.SqrDistance(Vec3(5, 0, 0)), 9.0f);
  // This box starts at 2.5 - 0.6 = 1.9, just inside the side at 2; the next one starts at 3.5 and
  // misses.
  EXPECT_TRUE(b.Intersects(Bounds(Vec3(2.5f, 0, 0), Vec3(1.2f))));
  EXPECT_FALSE(b.Intersects(Bounds(Vec3(4, 0, 0), Vec3(1))));
}

// One shape and what is expected of it. The mesh is built by a function, so building happens
// inside the running test and not while the suite is being registered.
struct BuilderCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> build;
  Vec3 size;    // expected bounds size
  bool closed;  // every face points away from the centre
};

class BuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(BuilderTest, MakesValidMeshesOfTheAskedSizeFacingOutwards) {
  const BuilderCase& c = GetParam();
  auto m = c.build();
  std::string error;
  // Has to pass before the loop below, which uses the indices to reach into positions and normals
  // unchecked.
  ASSERT_TRUE(m->Validate(&error)) << error;
  EXPECT_GT(m->TriangleCount(), 0);
  EXPECT_EQ(m->normals.size(), m->positions.size());
  EXPECT_EQ(m->colors.size(), m->positions.size());
  const Vec3 size = m->bounds.Size();
  EXPECT_NEAR(size.x, c.size.x, 0.02f);
  EXPECT_NEAR(size.y, c.size.y, 0.02f);
  EXPECT_NEAR(size.z, c.size.z, 0.02f);
  // Winding agrees with the normals: counter-clockwise seen from where the normal points.
  int wrong = 0;
  for (size_t i = 0; i < m->indices.size(); i += 3) {
    const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
               cc = m->positions[m->indices[i + 2]];
    const Vec3 face = glm::cross(cc - a, b - a);
    // A triangle without area has no direction to test; spheres have such triangles where a ring
    // shrinks to a point.
    if (glm::length(face) < 1e-9f) continue;  // degenerate pole triangles
    // Only the sign counts, so the sum of the three corner normals needs no scaling. Using all
    // three also suits smooth shapes, whose normals differ from corner to corner.
    if (glm::dot(face, m->normals[m->indices[i]] + m->normals[m->indices[i + 1]] + m->normals[m->indices[i + 2]]) < 0)
      ++wrong;
    // For closed shapes the face must also point away from the centre, which catches a mesh whose
    // winding and normals are both inside out. The small margin absorbs rounding.
    if (c.closed && glm::dot(face, (a + b + cc) / 3.0f - m->bounds.center) < -1e-6f) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

// The sizes follow from the arguments: a capsule's height of 3 includes its caps, and a torus of
// radii 2 and 0.5 is 2 * (2 + 0.5) = 5 wide and 1 high. Flat shapes, the torus with its hole and
// the notched extrusion are not marked closed, because their faces need not point away from the
// centre. The last argument turns each case's name into its test name, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BuilderTest,
    ::testing::Values(
        BuilderCase{"Box", [] { return MeshBuilder::Box(Vec3(1, 2, 3)); }, Vec3(1, 2, 3), true},
        BuilderCase{"RoundedBox", [] { return MeshBuilder::RoundedBox(Vec3(2, 1, 1), 0.3f, 3); }, Vec3(2, 1, 1), true},
        BuilderCase{"Sphere", [] { return MeshBuilder::Sphere(1.5f, 16, 12); }, Vec3(3, 3, 3), true},
        BuilderCase{"Icosphere", [] { return MeshBuilder::Icosphere(1.0f, 2); }, Vec3(2, 2, 2), true},
        BuilderCase{"Capsule", [] { return MeshBuilder::Capsule(0.5f, 3.0f, 12, 4); }, Vec3(1, 3, 1), true},
        BuilderCase{"Cylinder", [] { return MeshBuilder::Cylinder(1, 1, 2, 12); }, Vec3(2, 2, 2), true},
        BuilderCase{"Cone", [] { return MeshBuilder::Cone(1, 2, 12); }, Vec3(2, 2, 2), true},
        BuilderCase{"Plane", [] { return MeshBuilder::Plane(4, 6, 3, 2); }, Vec3(4, 0, 6), false},
        BuilderCase{"Torus", [] { return MeshBuilder::Torus(2, 0.5f, 16, 8); }, Vec3(5, 1, 5), false},
        BuilderCase{"Extrusion",
                    [] {
                      return MeshBuilder::Extrude({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 0.5f);
                    },
                    Vec3(2, 2, 0.5f), false},
        BuilderCase{"Quad", [] { return MeshBuilder::Quad(2, 1); }, Vec3(2, 1, 0), false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(MeshTest, ExtrudedConcaveOutlineCapsCoverItsArea) {
  // An arrow-like concave outline given clockwise: the builder turns it round.
  std::vector<Vec2> outline = {{0, 0}, {0, 2}, {1, 1}, {2, 2}, {2, 0}};
  auto m = MeshBuilder::Extrude(outline, 1.0f);
  float capArea = 0.0f;
  for (size_t i = 0; i < m->indices.size(); i += 3) {
    const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
               c = m->positions[m->indices[i + 2]];
    // Cap triangles are told from the side walls by normals along z. The cross product's length is
    // twice the triangle's area, hence the half.
    if (std::abs(m->normals[m->indices[i]].z) > 0.5f) capArea += glm::length(glm::cross(b - a, c - a)) * 0.5f;
  }
  // The 2 by 2 square has area 4 and the notch down to (1, 1) takes 1 away, leaving 3 for each
  // cap.
  EXPECT_NEAR(capArea, 2 * 3.0f, 1e-4f);  // two caps of area 3
}

TEST(MeshTest, ValidateNamesTheFault) {
  struct Case {
    std::function<void(Mesh&)> breakIt;
    const char* fragment;
  };
  // Each entry spoils one thing in a valid box: an array one short or of the wrong length, a stray
  // index, an index beyond the vertices, or bone weights without bone indices.
  const Case cases[] = {
      {[](Mesh& m) { m.normals.pop_back(); }, "normals"},
      {[](Mesh& m) { m.colors.resize(2); }, "colours"},
      {[](Mesh& m) { m.indices.push_back(0); }, "multiple of three"},
      {[](Mesh& m) { m.indices[0] = 999; }, "past the"},
      {[](Mesh& m) { m.boneWeights.resize(m.positions.size()); }, "bone"},
  };
  for (const Case& c : cases) {
    // A new box for each case keeps the faults from adding up, so the message can only be about
    // this one.
    auto m = MeshBuilder::Box(Vec3(1));
    c.breakIt(*m);
    std::string error;
    EXPECT_FALSE(m->Validate(&error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST(MeshTest, MakeFlatGivesEveryTriangleItsOwnVertices) {
  auto m = MeshBuilder::Icosphere(1.0f, 0);
  ASSERT_EQ(m->VertexCount(), 12);
  m->MakeFlat();
  // The 12 corners were shared between 20 triangles; with three of its own for each triangle that
  // makes 60.
  EXPECT_EQ(m->VertexCount(), 60);
  EXPECT_EQ(m->TriangleCount(), 20);
  // Flat shading needs one normal over the whole triangle, so its first and last corners must
  // agree exactly.
  for (size_t i = 0; i < m->indices.size(); i += 3) EXPECT_EQ(m->normals[m->indices[i]], m->normals[m->indices[i + 2]]);
}

TEST(MeshTest, MergePlacesPartsAndKeepsWindingOfMirroredOnes) {
  auto box = MeshBuilder::Box(Vec3(1), Color::Hex(0xFF0000));
  auto plane = MeshBuilder::Plane(1, 1);
  // Without colours the plane has fewer arrays than the box, and merging has to fill the gap.
  plane->colors.clear();
  auto merged =
      MeshBuilder::Merge({{box.get(), math::TRS(Vec3(5, 0, 0), math::Identity(), Vec3(1)), Color::White()},
                          {plane.get(), math::TRS(Vec3(0), math::Identity(), Vec3(-1, 1, 1)), Color(0, 1, 0, 1)}});
  EXPECT_EQ(merged->VertexCount(), box->VertexCount() + plane->VertexCount());
  EXPECT_EQ(merged->indices.size(), box->indices.size() + plane->indices.size());
  // The box is 1 wide and centred at x = 5, so its right side is at 5.5.
  EXPECT_NEAR(merged->bounds.Max().x, 5.5f, 1e-5f);
  // The plane had no colours: it reads white times its tint.
  EXPECT_EQ(merged->colors.back(), Color(0, 1, 0, 1));
  // The mirrored plane still faces up (+y) by its winding.
  const size_t first = box->indices.size();
  // Parts are appended in the order given, so the plane's first triangle comes right after the
  // last index of the box.
  const Vec3 a = merged->positions[merged->indices[first]], b = merged->positions[merged->indices[first + 1]],
             c = merged->positions[merged->indices[first + 2]];
  EXPECT_GT(glm::cross(c - a, b - a).y, 0.0f);
}

TEST(MeshTest, SubdivideSplitsLongEdgesAndKeepsTheSurface) {
  auto plane = MeshBuilder::Plane(100, 100, 1, 1, Color::Hex(0x79CF57));
  auto fine = MeshBuilder::Subdivide(*plane, 10.0f);
  std::string error;
  ASSERT_TRUE(fine->Validate(&error)) << error;
  // The diagonal is 141 long: 15 steps a side, 225 triangles for each of the two.
  EXPECT_EQ(fine->TriangleCount(), 2 * 15 * 15);
  EXPECT_NEAR(fine->bounds.Size().x, 100.0f, 1e-3f);
  float area = 0.0f, longest = 0.0f;
  for (size_t i = 0; i < fine->indices.size(); i += 3) {
    const Vec3 a = fine->positions[fine->indices[i]], b = fine->positions[fine->indices[i + 1]],
               c = fine->positions[fine->indices[i + 2]];
    const Vec3 face = glm::cross(c - a, b - a);
    EXPECT_GT(face.y, 0.0f) << "still facing up";
    area += glm::length(face) * 0.5f;
    // Every edge is measured, the diagonal pieces included: 141.4 / 15 is about 9.43, which stays
    // under the limit of 10.
    longest = std::max({longest, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
  }
  // Gaps or overlaps between the small triangles would change the total. The tolerance covers
  // float rounding summed over 450 of them.
  EXPECT_NEAR(area, 100.0f * 100.0f, 1.0f);
  EXPECT_LE(longest, 10.0f);
  EXPECT_EQ(fine->colors.front(), Color::Hex(0x79CF57));
  // Short triangles are left as they are.
  EXPECT_EQ(MeshBuilder::Subdivide(*plane, 500.0f)->TriangleCount(), 2);
}

TEST(MeshTest, TransformMovesBoundsAndMarksTheChange) {
  auto m = MeshBuilder::Box(Vec3(2));
  // Taken before the change: the version must grow, so that whoever remembers the old number can
  // tell the mesh has moved on.
  const uint64_t before = m->Version();
  m->Transform(math::TRS(Vec3(0, 3, 0), math::Identity(), Vec3(1, 2, 1)));
  EXPECT_GT(m->Version(), before);
  EXPECT_NEAR(m->bounds.center.y, 3.0f, 1e-5f);
  // Scaling comes before moving: the height of 2 doubles to 4, while the centre lands at 3 and not
  // at 6.
  EXPECT_NEAR(m->bounds.Size().y, 4.0f, 1e-5f);
}

}  // namespace
