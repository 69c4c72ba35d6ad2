#pragma once
// Builds a skinned low-poly mesh for the kicker from primitive parts placed on bones.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Mesh.h"

namespace content {

class SkinMesh {
 public:
  explicit SkinMesh(std::string name) : name_(std::move(name)) {}

  // Adds a part moving rigidly with `bone`. `local` places the primitive in the bone's rest space.
  void Add(const engine::Mesh& part, const std::string& bone, const engine::Mat4& local, engine::Color color);
  // Adds a limb segment of `bone` from its joint down to its child's joint (`child`): vertices
  // near the top blend with the bone's parent, near the bottom with the child, so joints bend
  // smoothly. `blend` is the length over which they blend, in metres.
  void AddLimb(const engine::Mesh& part, const std::string& bone, const std::string& parent, const std::string& child,
               const engine::Mat4& local, engine::Color color, float blend = 0.07f);

  // The mesh, with bind poses for the bones it uses, in the order of BoneNames().
  std::shared_ptr<engine::Mesh> Build() const;
  const std::vector<std::string>& BoneNames() const { return bones_; }

 private:
  int BoneIndex(const std::string& bone);
  void Append(const engine::Mesh& part, const engine::Mat4& meshMatrix, engine::Color color);

  std::string name_;
  std::vector<std::string> bones_;
  engine::Mesh mesh_;
};

// Placement helpers for parts in a bone's space.
engine::Mat4 At(engine::Vec3 position, engine::Vec3 eulerDegrees = engine::Vec3(0),
                engine::Vec3 scale = engine::Vec3(1));

}  // namespace content
