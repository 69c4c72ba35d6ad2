#pragma once
// The OpenGL ES 3 side of the renderer: GPU copies of meshes, textures and shader programs, render
// targets, fixed-function state and uniform binding. Internal to the render module; needs a
// current GL context for as long as it lives.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// Attribute locations every program is linked with.
enum AttributeLocation : GLuint {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrColor = 2,
  kAttrUV0 = 3,
  kAttrUV1 = 4,
  kAttrBoneIndices = 5,
  kAttrBoneWeights = 6,
};

struct GlMesh;
struct GlTexture;

// A linked program with its active uniforms.
struct GlProgram : GpuResource {
  struct Uniform {
    std::string name;  // without "[0]"
    GLenum type;
    GLint location;
    GLint size;
    int slot;  // engine value (EngineSlot), or -1 for a material / global property
  };
  GLuint program = 0;
  bool ok = false;
  std::vector<Uniform> uniforms;  // material, global and engine uniforms, in link order
  GLint Location(std::string_view name) const;
  ~GlProgram() override;
};

// Values the renderer sets on every draw (names starting with "u_").
struct EngineUniforms {
  Mat4 model{1.0f}, view{1.0f}, projection{1.0f};
  Vec3 cameraPosition{0.0f};
  float time = 0.0f;
  Vec3 lightDirection{0.0f, 1.0f, 0.0f};  // towards the light
  Vec3 lightColor{0.0f};
  Vec3 ambientSky{0.0f}, ambientEquator{0.0f}, ambientGround{0.0f};
  Vec3 fogColor{1.0f};
  Vec3 fogParams{0.0f};  // start, end, enabled
  Mat4 projector{1.0f}, projectorClip{1.0f};
  const std::vector<Mat4>* bones = nullptr;
};

class GlBackend {
 public:
  GlBackend();
  ~GlBackend();
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  // True while a backend (and so its context) lives; GPU copies free themselves only then.
  static bool ContextAlive();
  // Counts renderers made: GPU copies stamped with an older one are stale (their context may be gone).
  static uint64_t Generation();

  GlProgram* Program(const Shader& shader, size_t subShader, bool skinned);
  // The GPU copy of a mesh, made or refreshed when the mesh changed; an unreadable mesh's vertex
  // arrays are dropped once it is made.
  GlMesh* PrepareMesh(const Mesh& mesh);
  // Binds a texture to a unit; null or unusable textures bind white.
  void BindTexture(int unit, const Texture* texture);
  // Binds a render texture's framebuffer; false when it cannot be made complete.
  bool BindRenderTarget(RenderTexture& target);

  // Sets blend, cull, depth and offset state (with the material's overrides).
  void ApplyState(const RenderState& state, const Material* overrides);
  // Binds the program and sets every uniform it uses: engine values, then material, global and
  // default values by name.
  // `first` (optional) is looked up before the material (the sprite batch's texture).
  void BindUniforms(const GlProgram& program, const EngineUniforms& engine, const Material* material,
                    const Material* first = nullptr);
  // Draws the index range of a prepared mesh; returns the triangles drawn.
  int DrawMesh(GlMesh& mesh, int indexStart, int indexCount);

  // The offscreen frame the cameras draw into (RGBA8 colour, 24-bit depth), resized on demand.
  void BindFrame(glm::ivec2 size);
  GLuint FrameFramebuffer() const { return frameFbo_; }
  glm::ivec2 FrameSize() const { return frameSize_; }
  // Multisampling of the frame (0 or 1: none); clamped to what the device offers.
  void SetSamples(int samples) { samples_ = samples; }
  // Resolves a multisampled frame (after the last draw), then copies it to the window with a
  // program of our own (the driver's blit would be compiled anew at every start on llvmpipe; ours
  // comes from its shader cache).
  void PresentFrame(glm::ivec2 windowSize);
  // Reads the frame as RGBA8 rows from the top.
  bool ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);

  // The shared white texture's GL name, for fallbacks.
  const std::shared_ptr<Texture>& White() const { return Texture::White(); }

 private:
  GlTexture* PrepareTexture(const Texture& texture);
  static void SetAttributeDefaults();
  bool PreparePresent();
  GLuint frameFbo_ = 0, frameDepth_ = 0;
  GLuint frameColor_ = 0;    // multisampled colour (a renderbuffer), when antialiased
  GLuint frameTexture_ = 0;  // single-sampled colour: the frame itself, or its resolve
  GLuint resolveFbo_ = 0;    // draws into frameTexture_ when antialiased
  GLuint presentProgram_ = 0;
  GLint presentFrame_ = -1;
  bool presentTried_ = false;
  glm::ivec2 frameSize_{0};
  int samples_ = 0, frameSamples_ = -1;
  bool resolved_ = false;  // the frame is multisampled and read through resolveFbo_
};

}  // namespace engine
