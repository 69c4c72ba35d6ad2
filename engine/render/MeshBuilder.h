#pragma once
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

// Procedural meshes, centred on the origin, with smooth normals, uv0 and one vertex colour.
// Segment counts are clamped to sensible minimums. Shapes with an axis stand along +y.
class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Box(Vec3 size, Color color = Color::White());
  // A box whose edges are rounded with `radius` (clamped to half the smallest side).
  static std::shared_ptr<Mesh> RoundedBox(Vec3 size, float radius, int segments = 3, Color color = Color::White());
  // UV sphere: `segments` around, `rings` from pole to pole.
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24, int rings = 16, Color color = Color::White());
  // Subdivided icosahedron (0 subdivisions = 20 faces), the low-poly ball.
  static std::shared_ptr<Mesh> Icosphere(float radius, int subdivisions = 2, Color color = Color::White());
  // Capsule along +y: total height (clamped to at least 2 × radius).
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 16, int rings = 8,
                                       Color color = Color::White());
  // Cylinder along +y with caps; different radii make a frustum.
  static std::shared_ptr<Mesh> Cylinder(float radiusBottom, float radiusTop, float height, int segments = 16,
                                        Color color = Color::White());
  // Cone along +y: base at y = -height/2, apex at +height/2.
  static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16, Color color = Color::White());
  // Flat plane in the xz plane facing +y, `subdivisions` quads a side.
  static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisionsX = 1, int subdivisionsZ = 1,
                                     Color color = Color::White());
  // Ring about +y: `radius` to the tube's centre, `tubeRadius` of the tube.
  static std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments = 24, int sides = 12,
                                     Color color = Color::White());
  // Extrudes a closed 2D outline (xy, counter-clockwise, simple polygon) along +z by `depth`,
  // centred on z = 0, with capped ends (ear-clipped). Flat side normals.
  static std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& outline, float depth, Color color = Color::White());
  // Quad for particles and sprites in the xy plane facing -z (towards a default camera).
  static std::shared_ptr<Mesh> Quad(float width, float height, Color color = Color::White());

  // Splits every triangle whose longest edge exceeds `maxEdge` into n × n smaller ones (n the
  // smallest that brings its edges under the limit), interpolating every vertex array. Large
  // flat meshes need this to follow the bent world smoothly (its drop is applied per vertex).
  // Skinning data is interpolated too; indices are shared only within a triangle.
  static std::shared_ptr<Mesh> Subdivide(const Mesh& mesh, float maxEdge);

  // One mesh placed in a merge.
  struct Part {
    const Mesh* mesh = nullptr;
    Mat4 matrix{1.0f};
    // Multiplies the part's vertex colours.
    Color tint = Color::White();
  };
  // Merges parts into one mesh in the parts' common space. Arrays present in any part are
  // filled for all (defaults for the parts without them). Skinning data and bind poses are dropped.
  static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts);
};

}  // namespace engine
