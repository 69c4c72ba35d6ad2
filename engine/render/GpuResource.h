#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// The GPU side of a mesh, texture or shader, made by the renderer when it first draws the asset.
// Assets are plain data without it, so they work the same in headless runs with no GL context.
class GpuResource {
 public:
  virtual ~GpuResource() = default;
  // The renderer (GL context) that made it; copies from an earlier one are made again.
  uint64_t generation = 0;
};

// Slot an asset keeps its GPU copy in, with the asset version that copy was made from.
struct GpuSlot {
  std::unique_ptr<GpuResource> resource;
  uint64_t version = 0;
};

}  // namespace engine
