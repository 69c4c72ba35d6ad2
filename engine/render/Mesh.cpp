/*
 * Copies, edits and checks the arrays of a triangle mesh. The editing methods rewrite the public
 * vectors and raise the version counter when done, which is how the renderer learns of a change.
 * RecalculateBounds and ReleaseVertexArrays leave that counter alone, so a caller that only
 * refreshes the bounds calls MarkChanged itself. Validate states the array rules that MakeFlat
 * depends on when it indexes without checks.
 */
#include "engine/render/Mesh.h"

#include <fmt/format.h>

namespace engine {

// Members are listed by hand, so a new array must be added here and in operator=. The version, the
// GPU slot and `readable` are left out on purpose of the list: the copy starts with their initial
// values and shares no GPU slot with the source.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      uv0(other.uv0),
      uv1(other.uv1),
      boneIndices(other.boneIndices),
      boneWeights(other.boneWeights),
      indices(other.indices),
      bindPoses(other.bindPoses),
      bounds(other.bounds) {}

// The target keeps its own GPU slot and `readable` flag; raising its version marks what was
// uploaded from the old arrays as out of date.
Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  positions = other.positions;
  normals = other.normals;
  colors = other.colors;
  uv0 = other.uv0;
  uv1 = other.uv1;
  boneIndices = other.boneIndices;
  boneWeights = other.boneWeights;
  indices = other.indices;
  bindPoses = other.bindPoses;
  bounds = other.bounds;
  MarkChanged();
  return *this;
}

// Swapping with an empty temporary gives the memory back, whereas clear() would keep the capacity.
void Mesh::ReleaseVertexArrays() {
  std::vector<Vec3>().swap(positions);
  std::vector<Vec3>().swap(normals);
  std::vector<Color>().swap(colors);
  std::vector<Vec2>().swap(uv0);
  std::vector<Vec2>().swap(uv1);
  std::vector<glm::ivec4>().swap(boneIndices);
  std::vector<Vec4>().swap(boneWeights);
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = Bounds();
    return;
  }
  // Seeding from the first vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left-handed world, counter-clockwise seen from outside: the cross product of the edges
    // (c - a) × (b - a) points outwards.
    const Vec3 n = glm::cross(positions[c] - positions[a], positions[b] - positions[a]);
    // The cross product is added unnormalised. Its length is twice the triangle's area, so a
    // triangle of area 2 adds a vector of length 4 and one of area 0.5 a vector of length 1, which
    // gives the area weighting.
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // Vertices without a usable triangle, or whose face normals cancel out, point up instead of
    // dividing by zero.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
  MarkChanged();
}

// Needs arrays that pass Validate(). The result is built in a separate mesh because shared
// vertices are read several times; the final assignment copies it back and raises the version.
// Vertices that no triangle uses disappear.
void Mesh::MakeFlat() {
  Mesh out(name);
  const bool hasColors = !colors.empty(), hasUv0 = !uv0.empty(), hasUv1 = !uv1.empty(), skinned = IsSkinned();
  out.positions.reserve(indices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    const uint32_t tri[3] = {indices[i], indices[i + 1], indices[i + 2]};
    const Vec3 n = glm::cross(positions[tri[2]] - positions[tri[0]], positions[tri[1]] - positions[tri[0]]);
    const float len = glm::length(n);
    const Vec3 unit = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    for (uint32_t v : tri) {
      out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
      out.positions.push_back(positions[v]);
      out.normals.push_back(unit);
      if (hasColors) out.colors.push_back(colors[v]);
      if (hasUv0) out.uv0.push_back(uv0[v]);
      if (hasUv1) out.uv1.push_back(uv1[v]);
      if (skinned) {
        out.boneIndices.push_back(boneIndices[v]);
        out.boneWeights.push_back(boneWeights[v]);
      }
    }
  }
  out.bindPoses = bindPoses;
  out.bounds = bounds;
  *this = out;
}

void Mesh::SetColor(const Color& color) {
  colors.assign(positions.size(), color);
  MarkChanged();
}

void Mesh::Transform(const Mat4& matrix) {
  // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns the
  // direction (1, 1, 0) into (0.5, 1, 0) before normalising.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(matrix)));
  for (Vec3& p : positions) p = Vec3(matrix * Vec4(p, 1.0f));
  for (Vec3& n : normals) {
    const Vec3 t = normalMatrix * n;
    const float len = glm::length(t);
    n = len > 1e-12f ? t / len : n;
  }
  // A mirroring matrix turns the winding inside out; swap it back.
  if (glm::determinant(glm::mat3(matrix)) < 0.0f)
    for (size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
  RecalculateBounds();
  MarkChanged();
}

// Stops at the first failed rule. `error` may be null and is left untouched on success.
bool Mesh::Validate(std::string* error) const {
  auto fail = [&](std::string text) {
    if (error) *error = fmt::format("mesh '{}': {}", name, text);
    return false;
  };
  const size_t n = positions.size();
  auto check = [&](size_t count, const char* what) { return count == 0 || count == n; };
  if (!check(normals.size(), "normals")) return fail(fmt::format("{} normals for {} vertices", normals.size(), n));
  if (!check(colors.size(), "colors")) return fail(fmt::format("{} colours for {} vertices", colors.size(), n));
  if (!check(uv0.size(), "uv0")) return fail(fmt::format("{} uv0 for {} vertices", uv0.size(), n));
  if (!check(uv1.size(), "uv1")) return fail(fmt::format("{} uv1 for {} vertices", uv1.size(), n));
  // Equal counts are needed as well: with 8 vertices, 8 bone indices and no weights pass the two
  // single checks, and only the comparison catches them.
  if (!check(boneIndices.size(), "bones") || !check(boneWeights.size(), "weights") ||
      boneIndices.size() != boneWeights.size())
    return fail(
        fmt::format("{} bone indices and {} weights for {} vertices", boneIndices.size(), boneWeights.size(), n));
  if (indices.size() % 3 != 0) return fail(fmt::format("{} indices is not a multiple of three", indices.size()));
  for (size_t i = 0; i < indices.size(); ++i)
    if (indices[i] >= n) return fail(fmt::format("index {} at {} is past the {} vertices", indices[i], i, n));
  return true;
}

}  // namespace engine
