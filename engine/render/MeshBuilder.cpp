/*
 * Builds meshes from formulas and from other meshes, returning a new one each time. The shape
 * builders write positions, normals and uv0 through AddVertex, often by way of Grid, and add
 * triangles without caring about their winding. They end in Finish, which turns the triangles to
 * match the normals and then fills colours and bounds, so normals must be right before it runs.
 * Subdivide and Merge instead write the arrays directly and preserve the source's winding and
 * colours, so they skip Finish and update bounds and version themselves.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a vertex and returns its index.
uint32_t AddVertex(Mesh& m, Vec3 p, Vec3 n, Vec2 uv) {
  // The three arrays grow together, so one index is valid in all of them. Colours are filled
  // later, in Finish.
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uv0.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Makes every triangle face the way its vertex normals point (counter-clockwise seen from that
// side), so the builders need not track winding by hand.
void FixWinding(Mesh& m) {
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t& a = m.indices[i];
    uint32_t& b = m.indices[i + 1];
    uint32_t& c = m.indices[i + 2];
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0) this gives (0,0,-1). With normals along -z the dot
    // product is positive and the order stays; with normals along +z it is negative and b and c
    // swap. Triangles without area give zero and are left alone.
    const Vec3 face = glm::cross(m.positions[c] - m.positions[a], m.positions[b] - m.positions[a]);
    const Vec3 wanted = m.normals[a] + m.normals[b] + m.normals[c];
    if (glm::dot(face, wanted) < 0.0f) std::swap(b, c);
  }
}

// Colours are assigned here by vertex count, so vertices added after this call would have none.
std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m, const Color& color) {
  FixWinding(*m);
  m->colors.assign(m->positions.size(), color);
  m->RecalculateBounds();
  m->MarkChanged();
  return m;
}

// A grid of (cols+1) × (rows+1) vertices from a function of (u, v) in 0..1.
template <class Fn>
void Grid(Mesh& m, int cols, int rows, Fn vertex) {
  // Starting from the current vertex count lets a grid be appended to a mesh that already has
  // vertices. `cols` and `rows` must be at least 1, since both are divisors; the callers clamp
  // them.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  // Both loops include the end value. On a closed shape the last column lies on the first but has
  // u = 1 instead of 0, so the texture does not run backwards across the seam.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(cols);
      const float v = static_cast<float>(r) / static_cast<float>(rows);
      Vec3 p, n;
      // The callback must set both p and n, as nothing else gives them a value.
      vertex(u, v, p, n);
      AddVertex(m, p, n, Vec2(u, v));
    }
  const uint32_t stride = static_cast<uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const uint32_t i = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
      // With cols = 2 the stride is 3, so the cell at r = 0, c = 1 has i = 1 and becomes the
      // triangles 1, 2, 5 and 1, 5, 4.
      AddTriangle(m, i, i + 1, i + stride + 1);
      AddTriangle(m, i, i + stride + 1, i + stride);
    }
}

Vec3 SafeNormalize(Vec3 v, Vec3 fallback) {
  const float len = glm::length(v);
  return len > 1e-8f ? v / len : fallback;
}

// Twice the signed area of a 2D polygon (positive when counter-clockwise).
float SignedArea2(const std::vector<Vec2>& poly) {
  // Sums the cross products of neighbouring corners, with the modulo closing the loop. The unit
  // square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2.
  float a = 0.0f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

// The point is outside only if it lies left of one edge and right of another, so either winding
// works. A point exactly on an edge counts as inside.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  auto cross = [](Vec2 o, Vec2 x, Vec2 y) { return (x.x - o.x) * (y.y - o.y) - (x.y - o.y) * (y.x - o.x); };
  const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
  const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& poly) {
  std::vector<uint32_t> out;
  std::vector<uint32_t> left(poly.size());
  for (size_t i = 0; i < poly.size(); ++i) left[i] = static_cast<uint32_t>(i);
  // Each round clips one corner or breaks out, so n - 3 rounds are enough; this cap is well above
  // that, at 24 for four corners.
  int guard = static_cast<int>(poly.size() * poly.size()) + 8;
  while (left.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < left.size(); ++i) {
      const uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
      // Twice the signed area of the corner's triangle. In a counter-clockwise outline a positive
      // value is a convex corner; reflex and straight ones cannot be ears and are passed over.
      const float convex = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (convex <= 0.0f) continue;
      bool inside = false;
      // The ear's own corners are excluded by index, not by position, so another outline point at
      // the same place still blocks the ear.
      for (uint32_t j : left)
        if (j != ia && j != ib && j != ic && PointInTriangle(poly[j], a, b, c)) {
          inside = true;
          break;
        }
      if (inside) continue;
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<long>(i));
      clipped = true;
      // `left` has just shrunk, so the search starts again from its first corner.
      break;
    }
    if (!clipped) break;  // degenerate outline: give up on the rest rather than loop
  }
  // A polygon of n corners that clips completely gives n - 2 triangles, and this adds the last
  // one. After an early break more than three corners remain and they get no triangles.
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(Vec3 size, Color color) {
  auto m = std::make_shared<Mesh>("Box");
  // Sized once: the course builds thousands of boxes at start-up.
  m->positions.reserve(24);
  m->normals.reserve(24);
  m->uv0.reserve(24);
  // Six faces of two triangles make 36 indices. Each face has four vertices of its own, 24 in all,
  // because a corner needs a different normal on each of the three faces meeting there.
  m->indices.reserve(36);
  const Vec3 h = size * 0.5f;
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : axes) {
    // Two tangents spanning the face.
    const Vec3 t = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    // t is the x axis on the top and bottom faces because the y axis would be parallel to n there
    // and this product would be zero.
    const Vec3 s = glm::cross(n, t);
    const uint32_t base = static_cast<uint32_t>(m->positions.size());
    const Vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The corner is found on a cube of half-size 1 and then scaled per axis. For size (2, 4, 6)
    // the +x face has t = +y and s = +z, so its first corner (1, -1, -1) becomes (1, -2, -3).
    for (const Vec2& c : corners)
      AddVertex(*m, (n + t * c.x + s * c.y) * h, n, Vec2((c.x + 1) * 0.5f, (c.y + 1) * 0.5f));
    AddTriangle(*m, base, base + 1, base + 2);
    AddTriangle(*m, base, base + 2, base + 3);
  }
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::RoundedBox(Vec3 size, float radius, int segments, Color color) {
  auto m = std::make_shared<Mesh>("RoundedBox");
  const Vec3 h = size * 0.5f;
  // Limiting the radius to the smallest half-size keeps `inner` from going negative, which the
  // clamp to -inner..inner below relies on.
  radius = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
  segments = std::max(1, segments);
  const Vec3 inner = h - Vec3(radius);
  // Coordinates across a face: the rounded band at each end, one span in the middle.
  auto coords = [&](float half, float in) {
    // With half = 1, in = 0.5 and two segments the loops give -1, -0.75, -0.5 and then 0.5, 0.75,
    // 1.
    std::vector<float> c;
    for (int i = 0; i <= segments; ++i) c.push_back(-half + (half - in) * static_cast<float>(i) / segments);
    for (int i = 0; i <= segments; ++i) c.push_back(in + (half - in) * static_cast<float>(i) / segments);
    // The values ascend, so duplicates are neighbours. Radius 0 collapses each band to one value,
    // leaving just the two ends; a full radius merges the two middle values. Without this, such
    // faces would contain strips of zero width.
    c.erase(std::unique(c.begin(), c.end(), [](float a, float b) { return std::abs(a - b) < 1e-6f; }), c.end());
    return c;
  };
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : axes) {
    // Finds the axis the face looks along; the other two follow in cyclic order, so a y face (1)
    // spans z (2) and x (0).
    const int na = std::abs(n.x) > 0.5f ? 0 : (std::abs(n.y) > 0.5f ? 1 : 2);
    const int ta = (na + 1) % 3, sa = (na + 2) % 3;
    const std::vector<float> cu = coords(h[ta], inner[ta]), cv = coords(h[sa], inner[sa]);
    const uint32_t base = static_cast<uint32_t>(m->positions.size());
    for (size_t j = 0; j < cv.size(); ++j)
      for (size_t i = 0; i < cu.size(); ++i) {
        Vec3 p(0.0f);
        p[na] = n[na] * h[na];
        p[ta] = cu[i];
        p[sa] = cv[j];
        // q is the nearest point of the inner box, and the vertex goes one radius away from it.
        // With half-size 1 and radius 0.5, the point (1, 1, 0) has q = (0.5, 0.5, 0) and moves to
        // about (0.854, 0.854, 0), while (1, 0, 0) stays where it is. Points on an edge shared by
        // two faces get the same position and normal from both, so shading runs smoothly across
        // it.
        const Vec3 q = glm::clamp(p, -inner, inner);
        // With radius 0, p and q coincide and the face normal is used, which gives a plain
        // sharp-edged box.
        const Vec3 dir = SafeNormalize(p - q, n);
        // The small term in the divisors keeps the uv finite for a box with no extent along an
        // axis.
        AddVertex(*m, q + dir * radius, dir,
                  Vec2((cu[i] + h[ta]) / (2 * h[ta] + 1e-9f), (cv[j] + h[sa]) / (2 * h[sa] + 1e-9f)));
      }
    const uint32_t stride = static_cast<uint32_t>(cu.size());
    for (size_t j = 0; j + 1 < cv.size(); ++j)
      for (size_t i = 0; i + 1 < cu.size(); ++i) {
        const uint32_t a = base + static_cast<uint32_t>(j) * stride + static_cast<uint32_t>(i);
        AddTriangle(*m, a, a + 1, a + stride + 1);
        AddTriangle(*m, a, a + stride + 1, a + stride);
      }
  }
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings, Color color) {
  auto m = std::make_shared<Mesh>("Sphere");
  // Fewer than three segments or two rings would enclose no volume.
  segments = std::max(3, segments);
  rings = std::max(2, rings);
  // v runs from the -y pole (phi = 0) to the +y pole (phi = pi). A whole row of vertices meets at
  // each pole, each with its own u, so one triangle of each cell there has practically no area.
  Grid(*m, segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
    const float theta = u * 2.0f * kPi, phi = v * kPi;
    n = Vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    p = n * radius;
  });
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Icosphere(float radius, int subdivisions, Color color) {
  auto m = std::make_shared<Mesh>("Icosphere");
  // The golden ratio: the twelve corners built from 1 and t below are those of a regular
  // icosahedron, which normalising brings onto the unit sphere.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& p : v) p = glm::normalize(p);
  std::vector<uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                             4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                             6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
  // Each round multiplies the faces by four: 20, 80, 320 and so on, up to 81,920 at the limit of
  // 6.
  subdivisions = std::clamp(subdivisions, 0, 6);
  for (int s = 0; s < subdivisions; ++s) {
    std::vector<uint32_t> next;
    // Remembers the midpoints made in this round, so that two triangles sharing an edge also share
    // its new vertex. Each round splits new edges and starts with an empty list.
    std::vector<std::pair<uint64_t, uint32_t>> cache;
    auto mid = [&](uint32_t a, uint32_t b) {
      // Putting the smaller index in the upper half makes the key independent of direction: the
      // edges 3-7 and 7-3 find the same midpoint.
      const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
      for (const auto& [k, idx] : cache)
        if (k == key) return idx;
      // The plain midpoint lies inside the sphere; normalising moves it out to the surface.
      v.push_back(glm::normalize(v[a] + v[b]));
      const uint32_t idx = static_cast<uint32_t>(v.size() - 1);
      cache.push_back({key, idx});
      return idx;
    };
    for (size_t i = 0; i < f.size(); i += 3) {
      const uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
      const uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three triangles at the old corners, then the middle one between the new midpoints.
      next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
    }
    f.swap(next);
  }
  for (const Vec3& p : v) {
    // Longitude and latitude mapped to 0..1: the point (1, 0, 0) gets (0.5, 0.5). The points stay
    // unit length up to here, so p serves as the normal as well.
    const float u = 0.5f + std::atan2(p.z, p.x) / (2 * kPi), w = 0.5f + std::asin(p.y) / kPi;
    AddVertex(*m, p * radius, p, Vec2(u, w));
  }
  // The loop above added the vertices in the order of `v` to an empty mesh, so the face indices
  // apply unchanged.
  m->indices = f;
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int rings, Color color) {
  auto m = std::make_shared<Mesh>("Capsule");
  segments = std::max(3, segments);
  rings = std::max(1, rings);
  // Keeps the straight part from having a negative length. For radius 0.5 and height 2, `half` is
  // 0.5, and the caps reach 0.5 further to y = -1 and 1.
  height = std::max(height, radius * 2.0f);
  const float half = height * 0.5f - radius;
  // Two hemispheres joined at the equator: the grid's rows go up the lower cap, then the upper.
  const int rows = rings * 2 + 1;
  // Each cap has rings + 1 rows of vertices, and the extra band between the caps is the straight
  // wall. With 8 rings, rows 0 to 8 form the lower cap and 9 to 17 the upper; rows 8 and 9 have
  // the same angle but opposite offsets.
  Grid(*m, segments, rows, [&](float u, float v, Vec3& p, Vec3& n) {
    // Grid passes only the fraction, so the row number is recovered by rounding; truncating could
    // land one row too low after float error.
    const int row = static_cast<int>(std::lround(v * rows));
    float phi;
    float offset;
    if (row <= rings) {
      phi = static_cast<float>(row) / rings * (kPi / 2);
      offset = -half;
    } else {
      phi = kPi / 2 + static_cast<float>(row - rings - 1) / rings * (kPi / 2);
      offset = half;
    }
    const float theta = u * 2.0f * kPi;
    n = Vec3(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
    p = n * radius + Vec3(0, offset, 0);
  });
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radiusBottom, float radiusTop, float height, int segments,
                                            Color color) {
  auto m = std::make_shared<Mesh>("Cylinder");
  segments = std::max(3, segments);
  const float h = height * 0.5f;
  // The upward tilt of the side normal, zero for a straight cylinder. With bottom radius 1, top
  // radius 0 and height 1 it is 1, so the normal leans up by 45 degrees, at right angles to the
  // side. The lower limit on the height avoids dividing by zero.
  const float slope = (radiusBottom - radiusTop) / std::max(height, 1e-6f);
  Grid(*m, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
    const float theta = u * 2.0f * kPi;
    const Vec3 dir(std::cos(theta), 0, std::sin(theta));
    const float r = radiusBottom + (radiusTop - radiusBottom) * v;
    p = dir * r + Vec3(0, -h + height * v, 0);
    n = glm::normalize(dir + Vec3(0, slope, 0));
  });
  // Caps (skipped where the radius is zero, the cone's apex).
  for (int side = 0; side < 2; ++side) {
    const float r = side == 0 ? radiusBottom : radiusTop;
    if (r <= 0.0f) continue;
    const Vec3 n(0, side == 0 ? -1.0f : 1.0f, 0);
    const float y = side == 0 ? -h : h;
    // Caps get their own vertices because the rim needs the cap's normal here and the side's
    // normal in the grid, which keeps the edge sharp.
    const uint32_t centre = AddVertex(*m, Vec3(0, y, 0), n, Vec2(0.5f, 0.5f));
    // One vertex more than there are segments, since the last triangle of the fan uses centre +
    // segments + 1.
    for (int i = 0; i <= segments; ++i) {
      const float theta = static_cast<float>(i) / segments * 2.0f * kPi;
      AddVertex(*m, Vec3(std::cos(theta) * r, y, std::sin(theta) * r), n,
                Vec2(0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)));
    }
    for (int i = 0; i < segments; ++i)
      AddTriangle(*m, centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i));
  }
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments, Color color) {
  auto m = Cylinder(radius, 0.0f, height, segments, color);
  // Cylinder has already finished the mesh, so only its name is left to change.
  m->name = "Cone";
  return m;
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisionsX, int subdivisionsZ, Color color) {
  auto m = std::make_shared<Mesh>("Plane");
  Grid(*m, std::max(1, subdivisionsX), std::max(1, subdivisionsZ), [&](float u, float v, Vec3& p, Vec3& n) {
    // Subtracting 0.5 centres the plane: a width of 4 runs from x = -2 to 2.
    p = Vec3((u - 0.5f) * width, 0, (v - 0.5f) * depth);
    n = Vec3(0, 1, 0);
  });
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Torus(float radius, float tubeRadius, int segments, int sides, Color color) {
  auto m = std::make_shared<Mesh>("Torus");
  Grid(*m, std::max(3, segments), std::max(3, sides), [&](float u, float v, Vec3& p, Vec3& n) {
    const float theta = u * 2.0f * kPi, phi = v * 2.0f * kPi;
    const Vec3 ring(std::cos(theta), 0, std::sin(theta));
    // phi goes around the tube, starting at its outer side. For radius 2 and tube radius 0.5, phi
    // = 0 lies 2.5 from the axis and phi = pi lies 1.5 from it.
    n = ring * std::cos(phi) + Vec3(0, std::sin(phi), 0);
    p = ring * radius + n * tubeRadius;
  });
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Extrude(const std::vector<Vec2>& outlineIn, float depth, Color color) {
  auto m = std::make_shared<Mesh>("Extrusion");
  // Too few points for an area give an empty mesh, not a null pointer.
  if (outlineIn.size() < 3) return Finish(m, color);
  std::vector<Vec2> outline = outlineIn;
  // Triangulate and the side normals both assume counter-clockwise order, so a clockwise outline
  // is reversed in the local copy.
  if (SignedArea2(outline) < 0.0f) std::reverse(outline.begin(), outline.end());
  const float h = depth * 0.5f;
  // One triangulation serves both ends; Finish turns the triangles of whichever end faces the
  // wrong way.
  const std::vector<uint32_t> tris = Triangulate(outline);
  for (int side = 0; side < 2; ++side) {
    const float z = side == 0 ? -h : h;
    const Vec3 n(0, 0, side == 0 ? -1.0f : 1.0f);
    const uint32_t base = static_cast<uint32_t>(m->positions.size());
    for (const Vec2& p : outline) AddVertex(*m, Vec3(p, z), n, p);
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
      AddTriangle(*m, base + tris[i], base + tris[i + 1], base + tris[i + 2]);
  }
  // Each edge gets four vertices of its own so that neighbouring sides do not blend their normals.
  // The modulo makes the last edge return to the first point.
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const Vec2 e = b - a;
    // The edge from (0,0) to (1,0) of the unit square gives (0, -1, 0), pointing away from the
    // interior above it. A repeated point makes an edge without length, and the fallback then
    // supplies the normal.
    const Vec3 n = SafeNormalize(Vec3(e.y, -e.x, 0), Vec3(1, 0, 0));  // outwards for a CCW outline
    const uint32_t base = static_cast<uint32_t>(m->positions.size());
    AddVertex(*m, Vec3(a, -h), n, Vec2(0, 0));
    AddVertex(*m, Vec3(b, -h), n, Vec2(1, 0));
    AddVertex(*m, Vec3(b, h), n, Vec2(1, 1));
    AddVertex(*m, Vec3(a, h), n, Vec2(0, 1));
    AddTriangle(*m, base, base + 1, base + 2);
    AddTriangle(*m, base, base + 2, base + 3);
  }
  return Finish(m, color);
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height, Color color) {
  auto m = std::make_shared<Mesh>("Quad");
  const Vec3 n(0, 0, -1);
  AddVertex(*m, Vec3(-width / 2, -height / 2, 0), n, Vec2(0, 0));
  AddVertex(*m, Vec3(width / 2, -height / 2, 0), n, Vec2(1, 0));
  AddVertex(*m, Vec3(width / 2, height / 2, 0), n, Vec2(1, 1));
  AddVertex(*m, Vec3(-width / 2, height / 2, 0), n, Vec2(0, 1));
  AddTriangle(*m, 0, 1, 2);
  AddTriangle(*m, 0, 2, 3);
  return Finish(m, color);
}

// The source should pass Validate(), because its arrays are indexed without checks. Triangles are
// emitted in the source's winding, so the normals are not consulted.
std::shared_ptr<Mesh> MeshBuilder::Subdivide(const Mesh& src, float maxEdge) {
  auto out = std::make_shared<Mesh>(src.name);
  out->bindPoses = src.bindPoses;
  const bool normals = !src.normals.empty(), colors = !src.colors.empty(), uv0 = !src.uv0.empty(),
             uv1 = !src.uv1.empty(), skinned = src.IsSkinned();
  // Keeps the division below away from zero and negative limits.
  maxEdge = std::max(maxEdge, 1e-4f);
  for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
    const uint32_t ia = src.indices[t], ib = src.indices[t + 1], ic = src.indices[t + 2];
    const Vec3 a = src.positions[ia], b = src.positions[ib], c = src.positions[ic];
    const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    // An edge of 2.5 with a limit of 1 gives n = 3 and pieces of about 0.83. The cap of 256 bounds
    // the output, so extremely long edges may stay above the limit. Even a triangle with n = 1
    // gets its own copies of its corners.
    const int n = std::clamp(static_cast<int>(std::ceil(longest / maxEdge)), 1, 256);
    // Vertex (i, j) of the triangle's grid sits at a + (b - a) i/n + (c - a) j/n, i + j <= n.
    const uint32_t base = static_cast<uint32_t>(out->positions.size());
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i + j <= n; ++i) {
        // w, u and v are the shares of corners a, b and c and add up to 1. All the arrays below
        // are blended with them, apart from skinning.
        const float u = static_cast<float>(i) / n, v = static_cast<float>(j) / n, w = 1.0f - u - v;
        out->positions.push_back(a * w + b * u + c * v);
        if (normals)
          out->normals.push_back(
              SafeNormalize(src.normals[ia] * w + src.normals[ib] * u + src.normals[ic] * v, Vec3(0, 1, 0)));
        if (colors) out->colors.push_back(src.colors[ia] * w + src.colors[ib] * u + src.colors[ic] * v);
        if (uv0) out->uv0.push_back(src.uv0[ia] * w + src.uv0[ib] * u + src.uv0[ic] * v);
        if (uv1) out->uv1.push_back(src.uv1[ia] * w + src.uv1[ib] * u + src.uv1[ic] * v);
        if (skinned) {
          // The corner nearest the point keeps its bones: weights of different bone sets do not mix.
          const uint32_t nearest = w >= u && w >= v ? ia : (u >= v ? ib : ic);
          out->boneIndices.push_back(src.boneIndices[nearest]);
          out->boneWeights.push_back(src.boneWeights[nearest]);
        }
      }
    // Row j starts at the count of vertices in the rows before it.
    auto index = [&](int i, int j) {
      // Rows get one vertex shorter as j grows. With n = 3 they hold 4, 3, 2 and 1 vertices, so
      // row 2 starts at 2 * 4 - 1 = 7.
      const int before = j * (n + 1) - (j * (j - 1)) / 2;
      return base + static_cast<uint32_t>(before + i);
    };
    for (int j = 0; j < n; ++j)
      for (int i = 0; i + j < n; ++i) {
        out->indices.insert(out->indices.end(), {index(i, j), index(i + 1, j), index(i, j + 1)});
        // The inverted triangle beside each upright one exists only where it fits inside the
        // slanted edge. For n = 3 that makes 6 upright and 3 inverted, n * n in total.
        if (i + j + 1 < n)
          out->indices.insert(out->indices.end(), {index(i + 1, j), index(i + 1, j + 1), index(i, j + 1)});
      }
  }
  out->RecalculateBounds();
  out->MarkChanged();
  return out;
}

// Works in two passes: the first counts and finds which arrays are needed, the second fills them.
// Both must skip null meshes in the same way, or the sizes would not match what is written.
std::shared_ptr<Mesh> MeshBuilder::Merge(const std::vector<Part>& parts) {
  auto out = std::make_shared<Mesh>("Merged");
  bool normals = false, colors = false, uv0 = false, uv1 = false;
  size_t vertices = 0, indices = 0;
  for (const Part& p : parts) {
    if (!p.mesh) continue;
    normals |= !p.mesh->normals.empty();
    // A tint other than white needs a colour array even when none of the meshes has one.
    colors |= !p.mesh->colors.empty() || p.tint != Color::White();
    uv0 |= !p.mesh->uv0.empty();
    uv1 |= !p.mesh->uv1.empty();
    vertices += p.mesh->positions.size();
    // Rounds down to whole triangles, as the copy loop does: 7 indices count as 6.
    indices += p.mesh->indices.size() / 3 * 3;
  }
  // Every array is sized once and filled in place.
  out->positions.resize(vertices);
  if (normals) out->normals.resize(vertices);
  if (colors) out->colors.resize(vertices);
  if (uv0) out->uv0.resize(vertices);
  if (uv1) out->uv1.resize(vertices);
  out->indices.resize(indices);
  // Write positions for the next part, in vertices and in indices.
  size_t v = 0, k = 0;
  for (const Part& p : parts) {
    if (!p.mesh) continue;
    const Mesh& src = *p.mesh;
    // Added to the part's indices: after a first part with 4 vertices, index 2 of the second
    // becomes 6. It is taken before `v` moves on.
    const uint32_t base = static_cast<uint32_t>(v);
    // Normals need the inverse transpose so that uneven scale does not tilt them off the surface.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(p.matrix)));
    const bool mirrored = glm::determinant(glm::mat3(p.matrix)) < 0.0f;
    const size_t n = src.positions.size();
    for (size_t i = 0; i < n; ++i) out->positions[v + i] = Vec3(p.matrix * Vec4(src.positions[i], 1.0f));
    // Parts without normals get +y in the merged space, whatever their matrix.
    if (normals)
      for (size_t i = 0; i < n; ++i)
        out->normals[v + i] = src.normals.empty() ? Vec3(0, 1, 0) : SafeNormalize(nm * src.normals[i], Vec3(0, 1, 0));
    if (colors)
      for (size_t i = 0; i < n; ++i)
        out->colors[v + i] = (src.colors.empty() ? Color::White() : src.colors[i]) * p.tint;
    if (uv0)
      for (size_t i = 0; i < n; ++i) out->uv0[v + i] = src.uv0.empty() ? Vec2(0.0f) : src.uv0[i];
    if (uv1)
      for (size_t i = 0; i < n; ++i) out->uv1[v + i] = src.uv1.empty() ? Vec2(0.0f) : src.uv1[i];
    v += n;
    uint32_t* dst = out->indices.data() + k;
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3, dst += 3) {
      const uint32_t a = base + src.indices[i], b = base + src.indices[i + 1], c = base + src.indices[i + 2];
      dst[0] = a;
      // A mirroring matrix reverses the winding, so b and c trade places to keep the outside
      // facing out.
      dst[1] = mirrored ? c : b;
      dst[2] = mirrored ? b : c;
    }
    // dst has moved three places per copied triangle, so its distance from the start is where the
    // next part begins.
    k = static_cast<size_t>(dst - out->indices.data());
  }
  out->RecalculateBounds();
  out->MarkChanged();
  return out;
}

}  // namespace engine
