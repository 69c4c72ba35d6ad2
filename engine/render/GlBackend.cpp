/*
 * Turns shaders, meshes and textures into GL objects on first use, sets state and uniforms for a
 * draw, and carries the finished frame to the window. Each GL copy sits in a slot on its source
 * object, stamped with the backend's generation and, for meshes and textures, the version
 * uploaded, so a changed source is uploaded again at its next use. Drawing goes to an offscreen
 * frame: BindFrame comes first, then state, uniforms and DrawMesh, then PresentFrame. All of it
 * needs the GL context to be current.
 */
#include "engine/render/GlBackend.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/EmbeddedGlsl.h"

namespace engine {
namespace {

using glsl::EmbeddedSource;

// Shared by all backends. The count tells whether GL may still be called from a resource's
// destructor; the generation rises with each new backend and marks which one made a resource.
int g_liveBackends = 0;
uint64_t g_generation = 0;

// True when the resource was made by the live backend, so its GL names may be deleted.
bool Owned(const GpuResource& r) {
  // Both tests matter: with no backend left there may be no context to call, and a name from an
  // earlier generation may now belong to a different object in the new context.
  return g_liveBackends > 0 && r.generation == g_generation;
}

// Drops a GPU copy made by an earlier backend.
void DropStale(GpuSlot& slot) {
  // The reset runs the resource's destructor, which sees the old generation and leaves GL alone;
  // the empty slot then makes the caller build a new copy.
  if (slot.resource && slot.resource->generation != g_generation) slot.resource.reset();
}

const std::string kCommon = std::string(EmbeddedSource("common.glsl"));

const std::string kVertexCommon = std::string(EmbeddedSource("vertex_common.glsl"));

const std::string kFragmentCommon = std::string(EmbeddedSource("fragment_common.glsl"));

// Returns 0 on failure, after logging the driver's message with the shader's name and stage. The
// caller owns a nonzero result and must delete it.
GLuint Compile(GLenum kind, const std::string& source, const std::string& label) {
  GLuint s = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[4096];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error("shader " + label + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
               " does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Identifies the uniforms the engine fills itself. Program stores the slot beside each uniform, so
// BindUniforms can switch on a number instead of comparing names at every draw.
enum EngineSlot {
  kModel,
  kView,
  kProjection,
  kViewProjection,
  kNormalMatrix,
  kCameraPosition,
  kTime,
  kLightDirection,
  kLightColor,
  kAmbientSky,
  kAmbientEquator,
  kAmbientGround,
  kFogColor,
  kFogParams,
  kProjector,
  kProjectorClip,
  kBones,
};

// Gives an engine slot (0 or more), -2 for another "u_" name, or -1 for a name to look up in the
// materials and globals. Array names must arrive without their "[0]", or "u_Bones" would not
// match.
int SlotOf(const std::string& n) {
  static const std::pair<const char*, int> names[] = {
      {"u_Model", kModel},
      {"u_View", kView},
      {"u_Projection", kProjection},
      {"u_ViewProjection", kViewProjection},
      {"u_NormalMatrix", kNormalMatrix},
      {"u_CameraPosition", kCameraPosition},
      {"u_Time", kTime},
      {"u_LightDirection", kLightDirection},
      {"u_LightColor", kLightColor},
      {"u_AmbientSky", kAmbientSky},
      {"u_AmbientEquator", kAmbientEquator},
      {"u_AmbientGround", kAmbientGround},
      {"u_FogColor", kFogColor},
      {"u_FogParams", kFogParams},
      {"u_Projector", kProjector},
      {"u_ProjectorClip", kProjectorClip},
      {"u_Bones", kBones},
  };
  for (const auto& [name, slot] : names)
    if (n == name) return slot;
  return n.rfind("u_", 0) == 0 ? -2 : -1;  // -2: an engine name this engine does not set
}

}  // namespace

// The vertex array remembers the attribute layout and the index buffer, so a draw binds just this
// one object.
struct GlMesh : GpuResource {
  GLuint vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
  ~GlMesh() override {
    if (!Owned(*this)) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
  }
};

// The framebuffer and depth buffer stay 0 for ordinary textures, and depth also for render targets
// without depth bits. `complete` starts true and changes only when a framebuffer is checked.
struct GlTexture : GpuResource {
  GLuint texture = 0, fbo = 0, depth = 0;
  bool complete = true;
  ~GlTexture() override {
    if (!Owned(*this)) return;
    glDeleteTextures(1, &texture);
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
};

// The program name is 0 when compiling or linking failed, so there is nothing to delete then.
GlProgram::~GlProgram() {
  if (Owned(*this) && program) glDeleteProgram(program);
}

// A linear search over the active uniforms. The -1 for an unknown name can go straight to
// glUniform calls, which ignore it.
GLint GlProgram::Location(std::string_view name) const {
  for (const Uniform& u : uniforms)
    if (u.name == name) return u.location;
  return -1;
}

GlBackend::GlBackend() {
  ++g_liveBackends;
  // Must rise before any resource is prepared, so that copies left from an earlier backend no
  // longer match and are rebuilt.
  ++g_generation;
  SetAttributeDefaults();
}

void GlBackend::SetAttributeDefaults() {
  // What a mesh without the array reads (the context's constant attribute values).
  glVertexAttrib4f(kAttrColor, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib4f(kAttrUV0, 0.0f, 0.0f, 0.0f, 1.0f);
  glVertexAttrib4f(kAttrUV1, 0.0f, 0.0f, 0.0f, 1.0f);
  glVertexAttrib4f(kAttrBoneIndices, 0.0f, 0.0f, 0.0f, 0.0f);
  // With index 0 and weight 1 in the first place, a mesh without bone data follows bone 0 fully in
  // a skinned shader instead of collapsing to zero.
  glVertexAttrib4f(kAttrBoneWeights, 1.0f, 0.0f, 0.0f, 0.0f);
}

GlBackend::~GlBackend() {
  if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
  if (frameColor_) glDeleteRenderbuffers(1, &frameColor_);
  if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
  if (frameTexture_) glDeleteTextures(1, &frameTexture_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  if (presentProgram_) glDeleteProgram(presentProgram_);
  // Comes after the deletions above. Resources that outlive the last backend see a count of 0 and
  // skip their GL calls.
  --g_liveBackends;
}

bool GlBackend::ContextAlive() {
  return g_liveBackends > 0;
}

uint64_t GlBackend::Generation() {
  return g_generation;
}

// Builds a sub-shader's program at its first request and keeps it in the shader's slot. Skinned
// and plain variants have slots of their own. Returns nullptr for an index out of range or a
// program that failed to build.
GlProgram* GlBackend::Program(const Shader& shader, size_t subShader, bool skinned) {
  if (subShader >= shader.SubShaders().size()) return nullptr;
  GpuSlot& slot = shader.Gpu(subShader, skinned);
  DropStale(slot);
  if (slot.resource) {
    auto* p = static_cast<GlProgram*>(slot.resource.get());
    // A failed build stays cached too, so a broken shader is logged once and not compiled again at
    // every draw.
    return p->ok ? p : nullptr;
  }
  auto program = std::make_unique<GlProgram>();
  program->generation = g_generation;
  const SubShader& sub = shader.SubShaders()[subShader];
  // GLSL wants the version directive before everything else, and the skinning defines have to
  // precede the common text so that its conditionals can see them.
  std::string header = "#version 300 es\n";
  if (skinned) header += "#define SKINNED 1\n#define MAX_BONES " + std::to_string(Shader::kMaxBones) + "\n";
  const std::string vs = header + kCommon + kVertexCommon + sub.vertexSource;
  const std::string fs = header + kCommon + kFragmentCommon + sub.fragmentSource;
  GLuint v = Compile(GL_VERTEX_SHADER, vs, shader.Name());
  // Skipped when the vertex stage failed, since the program could not link anyway.
  GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, shader.Name()) : 0;
  if (v && f) {
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[4096];
      glGetProgramInfoLog(p, sizeof log, nullptr, log);
      Log::Error("shader " + shader.Name() + " does not link: " + log);
      glDeleteProgram(p);
    } else {
      program->program = p;
      program->ok = true;
      GLint count = 0;
      glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
      for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, &length, &size, &type, name);
        std::string n(name, static_cast<size_t>(length));
        // The location is asked for with the full reported name, such as "u_Bones[0]"; the name is
        // then cut to "u_Bones" for SlotOf and the material lookups.
        const GLint loc = glGetUniformLocation(p, n.c_str());
        if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        program->uniforms.push_back({n, type, loc, size, SlotOf(n)});
      }
    }
  }
  // A linked program no longer needs its shader objects. GL holds back the deletion while they are
  // attached and frees them with the program.
  if (v) glDeleteShader(v);
  if (f) glDeleteShader(f);
  GlProgram* raw = program.get();
  // Stored whether or not it built, which is what stops a retry. The raw pointer stays valid
  // because the slot takes over the same object.
  slot.resource = std::move(program);
  return raw->ok ? raw : nullptr;
}

// Returns the mesh's GL copy, uploading it when there is none or the mesh's version has moved on.
// The slot owns the result. Returns nullptr for a mesh that fails validation.
GlMesh* GlBackend::PrepareMesh(const Mesh& mesh) {
  GpuSlot& slot = mesh.Gpu();
  DropStale(slot);
  if (slot.resource && slot.version == mesh.Version()) return static_cast<GlMesh*>(slot.resource.get());
  std::string error;
  if (!mesh.Validate(&error)) {
    // The bad version is recorded below, so drawing the same broken mesh again stays quiet until
    // its version changes.
    if (slot.version != mesh.Version()) Log::Error("cannot draw " + error);
    slot.version = mesh.Version();
    slot.resource.reset();
    return nullptr;
  }
  if (!slot.resource) {
    auto gl = std::make_unique<GlMesh>();
    gl->generation = g_generation;
    glGenVertexArrays(1, &gl->vao);
    glGenBuffers(1, &gl->vbo);
    glGenBuffers(1, &gl->ibo);
    slot.resource = std::move(gl);
  }
  auto* gl = static_cast<GlMesh*>(slot.resource.get());
  // Interleaved, with only the arrays the mesh has: position 3, normal 3, then colour 4, uv0 2,
  // uv1 2, bone indices 4 and weights 4 when present. A missing one reads the attribute's constant
  // value (white, zero; see SetAttributeDefaults), as the arrays' defaults would.
  const size_t n = mesh.positions.size();
  std::vector<Vec3> computedNormals;
  const std::vector<Vec3>* normals = &mesh.normals;
  // Lighting needs normals, so missing ones are worked out on a scratch mesh. The source is const
  // here and keeps its empty array.
  if (mesh.normals.empty() && n > 0) {
    Mesh copy;
    copy.positions = mesh.positions;
    copy.indices = mesh.indices;
    copy.RecalculateNormals();
    computedNormals = std::move(copy.normals);
    normals = &computedNormals;
  }
  const bool colors = !mesh.colors.empty(), uv0 = !mesh.uv0.empty(), uv1 = !mesh.uv1.empty();
  const bool bones = !mesh.boneIndices.empty() || !mesh.boneWeights.empty();
  // Floats per vertex. With colours and uv0 that is 6 + 4 + 2 = 12, a stride of 48 bytes, and uv0
  // starts after 10 floats, at byte 40.
  const int floats = 6 + (colors ? 4 : 0) + (uv0 ? 2 : 0) + (uv1 ? 2 : 0) + (bones ? 8 : 0);
  std::vector<float> data(n * static_cast<size_t>(floats));
  for (size_t i = 0; i < n; ++i) {
    float* d = &data[i * static_cast<size_t>(floats)];
    const Vec3 p = mesh.positions[i];
    const Vec3 nn = normals->empty() ? Vec3(0, 1, 0) : (*normals)[i];
    *d++ = p.x, *d++ = p.y, *d++ = p.z;
    *d++ = nn.x, *d++ = nn.y, *d++ = nn.z;
    if (colors) {
      const Color c = mesh.colors[i];
      *d++ = c.r, *d++ = c.g, *d++ = c.b, *d++ = c.a;
    }
    if (uv0) *d++ = mesh.uv0[i].x, *d++ = mesh.uv0[i].y;
    if (uv1) *d++ = mesh.uv1[i].x, *d++ = mesh.uv1[i].y;
    if (bones) {
      const glm::ivec4 bi = mesh.boneIndices.empty() ? glm::ivec4(0) : mesh.boneIndices[i];
      // Either bone array may be missing while the other is there: indices fall back to bone 0,
      // weights to all on the first index.
      const Vec4 bw = mesh.boneWeights.empty() ? Vec4(1, 0, 0, 0) : mesh.boneWeights[i];
      *d++ = static_cast<float>(bi.x), *d++ = static_cast<float>(bi.y), *d++ = static_cast<float>(bi.z),
      *d++ = static_cast<float>(bi.w);
      *d++ = bw.x, *d++ = bw.y, *d++ = bw.z, *d++ = bw.w;
    }
  }
  // Bound before the buffers, because the index buffer binding and the attribute pointers are
  // recorded in the vertex array that is current.
  glBindVertexArray(gl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
  struct Attr {
    GLuint loc;
    int count;
    bool present;
  };
  // The order must match the order in which the loop above writes each vertex, since the offsets
  // are summed from these counts.
  const Attr attrs[] = {{kAttrPosition, 3, true},    {kAttrNormal, 3, true}, {kAttrColor, 4, colors},
                        {kAttrUV0, 2, uv0},          {kAttrUV1, 2, uv1},     {kAttrBoneIndices, 4, bones},
                        {kAttrBoneWeights, 4, bones}};
  int offset = 0;
  for (const Attr& a : attrs) {
    if (!a.present) {
      // A reused vertex array may still have this attribute enabled from an earlier upload that
      // had the data. Disabling it brings the constant value back.
      glDisableVertexAttribArray(a.loc);
      continue;
    }
    glEnableVertexAttribArray(a.loc);
    glVertexAttribPointer(a.loc, a.count, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
    offset += a.count;
  }
  // Unbinding keeps later buffer binds from changing this mesh's recorded state.
  glBindVertexArray(0);
  // Taken while the index array is sure to be there, since the mesh's arrays may be released
  // below.
  gl->indexCount = static_cast<int>(mesh.indices.size());
  slot.version = mesh.Version();
  // The GPU has it now; a mesh marked unreadable asked for its arrays to go (the mesh itself is
  // not const, only this view of it).
  if (!mesh.readable) const_cast<Mesh&>(mesh).ReleaseVertexArrays();
  return gl;
}

// Brings a texture's GL copy up to date and returns it, still owned by the slot. An upload binds
// the texture on whichever unit is active and replaces the whole image. A render texture also gets
// its framebuffer here.
GlTexture* GlBackend::PrepareTexture(const Texture& texture) {
  GpuSlot& slot = texture.Gpu();
  DropStale(slot);
  if (slot.resource && slot.version == texture.Version()) return static_cast<GlTexture*>(slot.resource.get());
  if (!slot.resource) {
    auto gl = std::make_unique<GlTexture>();
    gl->generation = g_generation;
    glGenTextures(1, &gl->texture);
    slot.resource = std::move(gl);
  }
  auto* gl = static_cast<GlTexture*>(slot.resource.get());
  glBindTexture(GL_TEXTURE_2D, gl->texture);
  GLenum internal = GL_RGBA8, format = GL_RGBA, type = GL_UNSIGNED_BYTE;
  if (texture.Format() == TextureFormat::R8) {
    internal = GL_R8;
    format = GL_RED;
  } else if (texture.Format() == TextureFormat::RGBA5551) {
    internal = GL_RGB5_A1;
    type = GL_UNSIGNED_SHORT_5_5_5_1;
  }
  // Rows are tightly packed. At GL's default alignment of 4, an R8 image 3 pixels wide would be
  // read as 4 bytes a row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const bool rt = texture.IsRenderTexture();
  // A null pointer makes GL allocate storage without filling it, as a render target needs.
  const void* pixels = rt || texture.Pixels().empty() ? nullptr : texture.Pixels().data();
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), texture.Width(), texture.Height(), 0, format, type,
               pixels);
  const bool mips = texture.mipmaps && !rt;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  const GLint mag = texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
  // The mipmap filters are chosen just when mipmaps were generated; with them but no mip levels
  // the texture would be incomplete and sample as black. Trilinear without mipmaps becomes plain
  // linear.
  const GLint min = texture.filter == TextureFilter::Point ? (mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                    : texture.filter == TextureFilter::Trilinear && mips ? GL_LINEAR_MIPMAP_LINEAR
                    : mips                                               ? GL_LINEAR_MIPMAP_NEAREST
                                                                         : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  // Made once per GL copy; a later upload keeps the framebuffer, which stays attached to the same
  // texture name.
  if (rt && !gl->fbo) {
    const auto& target = static_cast<const RenderTexture&>(texture);
    glGenFramebuffers(1, &gl->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl->texture, 0);
    if (target.DepthBits() > 0) {
      glGenRenderbuffers(1, &gl->depth);
      glBindRenderbuffer(GL_RENDERBUFFER, gl->depth);
      // More than 16 requested bits selects a 24-bit buffer; 1 to 16 selects a 16-bit one.
      glRenderbufferStorage(GL_RENDERBUFFER, target.DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                            texture.Width(), texture.Height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gl->depth);
    }
    gl->complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!gl->complete) Log::Error("render texture " + texture.name + " is not a complete framebuffer");
    // Preparing a texture in the middle of a frame must not leave its framebuffer bound, or the
    // following draws would land in it.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  }
  slot.version = texture.Version();
  return gl;
}

void GlBackend::BindTexture(int unit, const Texture* texture) {
  // White leaves a shader's multiplication by the texture unchanged.
  if (!texture) texture = Texture::White().get();
  // Select the unit first: an upload binds the texture on the active unit, which must not be
  // another sampler's.
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  GlTexture* gl = PrepareTexture(*texture);
  glBindTexture(GL_TEXTURE_2D, gl->texture);
}

// Makes the texture's framebuffer current. On false nothing new is bound, so the caller must not
// draw as if the target were in place.
bool GlBackend::BindRenderTarget(RenderTexture& target) {
  GlTexture* gl = PrepareTexture(target);
  if (!gl->complete) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, gl->fbo);
  return true;
}

// Sets the fixed-function state for one draw. Each of blend, cull, depth write and depth test
// comes from the material when it has an override, otherwise from the shader's state. Everything
// is set in full, so nothing leaks from the previous draw.
void GlBackend::ApplyState(const RenderState& s, const Material* m) {
  const BlendMode blend = m && m->blend ? *m->blend : s.blend;
  const CullMode cull = m && m->cull ? *m->cull : s.cull;
  const bool depthWrite = m && m->depthWrite ? *m->depthWrite : s.depthWrite;
  const DepthTest depthTest = m && m->depthTest ? *m->depthTest : s.depthTest;
  switch (blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Alpha has its own factors so that an opaque target stays opaque: source 0.5 over 1 gives
      // 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Premultiplied:
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case BlendMode::Multiply:
      glEnable(GL_BLEND);
      // The result is source times destination, so white in the source leaves the target as it
      // was.
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
      break;
  }
  if (cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  // Stays on even for DepthTest::Always, because GL writes no depth while the test is disabled.
  glEnable(GL_DEPTH_TEST);
  switch (depthTest) {
    case DepthTest::LessEqual: glDepthFunc(GL_LEQUAL); break;
    case DepthTest::Less: glDepthFunc(GL_LESS); break;
    case DepthTest::Always: glDepthFunc(GL_ALWAYS); break;
    case DepthTest::Greater: glDepthFunc(GL_GREATER); break;
  }
  if (s.offsetFactor != 0.0f || s.offsetUnits != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(s.offsetFactor, s.offsetUnits);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // With colorMaskRGB set, the target's alpha is left as it is.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, s.colorMaskRGB ? GL_FALSE : GL_TRUE);
}

namespace {

bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

// Makes the program current and fills its active uniforms from three sources: engine values by
// slot, then `first`, `material` and the globals by name. Call it after the program is built and
// before DrawMesh.
void GlBackend::BindUniforms(const GlProgram& program, const EngineUniforms& e, const Material* material,
                             const Material* first) {
  glUseProgram(program.program);
  // Samplers take consecutive texture units in the order the program lists them.
  int unit = 0;
  for (const GlProgram::Uniform& u : program.uniforms) {
    const std::string& n = u.name;
    // Engine names are finished here. One with slot -2 falls to the empty default case, so a
    // material cannot supply it.
    if (u.slot != -1) {
      switch (u.slot) {
        case kModel: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(e.model)); break;
        case kView: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(e.view)); break;
        case kProjection: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(e.projection)); break;
        case kViewProjection: {
          const Mat4 vp = e.projection * e.view;
          glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(vp));
          break;
        }
        case kNormalMatrix: {
          // The inverse transpose keeps normals at right angles to a stretched surface: scaling x
          // by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), which the shader can then normalise.
          const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(e.model)));
          glUniformMatrix3fv(u.location, 1, GL_FALSE, glm::value_ptr(nm));
          break;
        }
        case kCameraPosition: glUniform3fv(u.location, 1, glm::value_ptr(e.cameraPosition)); break;
        case kTime: glUniform4f(u.location, e.time, e.time / 20.0f, e.time * 2.0f, e.time * 3.0f); break;
        case kLightDirection: glUniform3fv(u.location, 1, glm::value_ptr(e.lightDirection)); break;
        case kLightColor: glUniform3fv(u.location, 1, glm::value_ptr(e.lightColor)); break;
        case kAmbientSky: glUniform3fv(u.location, 1, glm::value_ptr(e.ambientSky)); break;
        case kAmbientEquator: glUniform3fv(u.location, 1, glm::value_ptr(e.ambientEquator)); break;
        case kAmbientGround: glUniform3fv(u.location, 1, glm::value_ptr(e.ambientGround)); break;
        case kFogColor: glUniform3fv(u.location, 1, glm::value_ptr(e.fogColor)); break;
        case kFogParams: glUniform3fv(u.location, 1, glm::value_ptr(e.fogParams)); break;
        case kProjector: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(e.projector)); break;
        case kProjectorClip: glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(e.projectorClip)); break;
        case kBones:
          if (e.bones) {
            // Capped by the array size the program reports, so a longer skeleton does not run past
            // the uniform. An empty list is skipped because the first element is read below.
            const GLsizei count = static_cast<GLsizei>(std::min<size_t>(e.bones->size(), static_cast<size_t>(u.size)));
            if (count > 0) glUniformMatrix4fv(u.location, count, GL_FALSE, glm::value_ptr((*e.bones)[0]));
          }
          break;
        default: break;
      }
      continue;
    }
    // Material value, else global value, else the shader's default.
    const ShaderValue* v = first ? first->Find(n) : nullptr;
    // `first` wins over `material`, so it can override single values for one draw.
    if (!v && material) v = material->Find(n);
    if (!v) v = Shader::GetGlobal(n);
    if (u.type == GL_SAMPLER_2D) {
      const Texture* t = nullptr;
      if (v)
        if (auto* tex = std::get_if<std::shared_ptr<Texture>>(v)) t = tex->get();
      // Runs even when no texture was found or the value has another type, so the sampler reads
      // white and not whatever an earlier draw left on the unit.
      BindTexture(unit, t);
      glUniform1i(u.location, unit);
      ++unit;
      continue;
    }
    if (u.type == GL_FLOAT) {
      float f = 0.0f;
      if (v) {
        if (auto* x = std::get_if<float>(v))
          f = *x;
        else if (auto* vec = std::get_if<Vec4>(v))
          f = vec->x;
      }
      glUniform1f(u.location, f);
    } else if (u.type == GL_FLOAT_VEC4 || u.type == GL_FLOAT_VEC3 || u.type == GL_FLOAT_VEC2) {
      // With no value set, the name's ending picks a neutral one: scale 1 and offset 0 for "_ST",
      // white for "Color" and "Tint", zero otherwise. Smaller vectors take the leading components.
      Vec4 vec = EndsWith(n, "_ST")                              ? Vec4(1, 1, 0, 0)
                 : (EndsWith(n, "Color") || EndsWith(n, "Tint")) ? Vec4(1.0f)
                                                                 : Vec4(0.0f);
      if (v) {
        if (auto* x = std::get_if<Vec4>(v))
          vec = *x;
        else if (auto* f = std::get_if<float>(v))
          vec = Vec4(*f);
      }
      if (u.type == GL_FLOAT_VEC4)
        glUniform4fv(u.location, 1, glm::value_ptr(vec));
      else if (u.type == GL_FLOAT_VEC3)
        glUniform3fv(u.location, 1, glm::value_ptr(vec));
      else
        glUniform2fv(u.location, 1, glm::value_ptr(vec));
    } else if (u.type == GL_FLOAT_MAT4) {
      // Identity when there is no value or it is not a matrix.
      Mat4 m(1.0f);
      if (v)
        if (auto* x = std::get_if<Mat4>(v)) m = *x;
      glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
    } else if (u.type == GL_INT || u.type == GL_BOOL) {
      float f = 0.0f;
      if (v)
        if (auto* x = std::get_if<float>(v)) f = *x;
      // Numbers are stored as floats and cut towards zero here, so 1.9 becomes 1.
      glUniform1i(u.location, static_cast<GLint>(f));
    }
  }
}

// Draws a range of indices and returns the number of triangles. A negative count means up to the
// end. In a mesh of 300 indices, start 240 with count 90 is cut to 60 and returns 20.
int GlBackend::DrawMesh(GlMesh& mesh, int indexStart, int indexCount) {
  const int count = indexCount < 0 ? mesh.indexCount - indexStart : std::min(indexCount, mesh.indexCount - indexStart);
  if (count <= 0) return 0;
  glBindVertexArray(mesh.vao);
  // With an index buffer bound, the pointer argument is a byte offset: index 240 begins at byte
  // 960.
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(indexStart) * sizeof(uint32_t)));
  return count / 3;
}

// Makes the offscreen frame current, rebuilding its storage when the size or the wanted sample
// count changes. Sizes below 1 are raised to 1, so a minimised window still has a valid frame.
void GlBackend::BindFrame(glm::ivec2 size) {
  size = glm::max(size, glm::ivec2(1));
  if (size != frameSize_ || !frameFbo_ || samples_ != frameSamples_) {
    if (!frameFbo_) {
      glGenFramebuffers(1, &frameFbo_);
      glGenRenderbuffers(1, &frameDepth_);
      glGenTextures(1, &frameTexture_);
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A request for 1 or less gives 0, which means single-sampled storage; higher ones are limited
    // to what the driver offers.
    const int samples = samples_ > 1 ? std::min(samples_, static_cast<int>(maxSamples)) : 0;
    // The single-sampled colour is a texture, so that PresentFrame can draw it to the window.
    glBindTexture(GL_TEXTURE_2D, frameTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    // Depth must have the same sample count as the colour attachment, or the framebuffer is
    // incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    if (samples > 0) {
      if (!frameColor_) glGenRenderbuffers(1, &frameColor_);
      glBindRenderbuffer(GL_RENDERBUFFER, frameColor_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frameColor_);
    } else {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("the offscreen frame is not a complete framebuffer");
    if (samples > 0) {
      // A multisampled renderbuffer cannot be sampled as a texture, so a second framebuffer around
      // frameTexture_ receives the averaged pixels.
      if (!resolveFbo_) glGenFramebuffers(1, &resolveFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameTexture_, 0);
    }
    frameSize_ = size;
    // Keeps the count that was asked for, not the limited one. If 8 were asked and 4 given,
    // storing 4 would differ from samples_ at every call and rebuild the frame each time.
    frameSamples_ = samples_;
    // Says that the frame needs a resolve into frameTexture_ before it can be shown or read, not
    // that one has been done.
    resolved_ = samples > 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

bool GlBackend::PreparePresent() {
  // One attempt per backend: a failed build is remembered and the blit path is used from then on.
  if (presentTried_) return presentProgram_ != 0;
  presentTried_ = true;
  // One triangle over the whole window, sampling the frame (nearest): a plain textured draw, which
  // llvmpipe copies on its fast path.
  const std::string vs = R"(#version 300 es
out vec2 v_UV;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  v_UV = corner * 0.5 + 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
  const std::string fs = R"(#version 300 es
precision highp float;
uniform highp sampler2D u_Frame;
in vec2 v_UV;
out vec4 o_Color;
void main() {
  o_Color = texture(u_Frame, v_UV);
}
)";
  // The vertex stage needs no buffers: ids 0, 1 and 2 give corners (-1, -1), (3, -1) and (-1, 3).
  // Texture coordinates reach 2 at the far corners, so the visible part covers exactly 0..1.
  const GLuint v = Compile(GL_VERTEX_SHADER, vs, "present");
  const GLuint f = v ? Compile(GL_FRAGMENT_SHADER, fs, "present") : 0;
  if (v && f) {
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) {
      presentProgram_ = p;
      presentFrame_ = glGetUniformLocation(p, "u_Frame");
    } else {
      glDeleteProgram(p);
    }
  }
  if (v) glDeleteShader(v);
  if (f) glDeleteShader(f);
  if (!presentProgram_) Log::Warn("the present program did not build; frames reach the window by blitting");
  return presentProgram_ != 0;
}

// Copies the frame to the window, stretching it when the sizes differ, and leaves the offscreen
// frame bound again. Call it after the frame's last draw.
void GlBackend::PresentFrame(glm::ivec2 windowSize) {
  if (resolved_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Averages the samples into frameTexture_. Source and destination rectangles are the same
    // size, as a multisample resolve requires.
    glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, 0, frameSize_.x, frameSize_.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  }
  if (!PreparePresent()) {
    // Reads the resolved copy when there is one, because a multisampled source cannot be stretched
    // to another size.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_ ? resolveFbo_ : frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowSize.x, windowSize.y);
  // State left by the last draw would clip, blend or discard the triangle, so everything that
  // could do so is turned off. ApplyState sets the blend, depth, cull, offset and mask parts again
  // for the next draw.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(presentProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, frameTexture_);
  glUniform1i(presentFrame_, 0);
  glBindVertexArray(0);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

// Copies the frame as RGBA bytes, top row first, and returns false when BindFrame has not made one
// yet. With multisampling the pixels come from the resolved copy, which PresentFrame fills, so
// call that first.
bool GlBackend::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!frameFbo_) return false;
  width = frameSize_.x;
  height = frameSize_.y;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_ ? resolveFbo_ : frameFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
  // GL rows run from the bottom.
  rgba.resize(raw.size());
  // Rows are copied in reverse: in a frame 3 high, output row 0 comes from GL row 2.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&raw[static_cast<size_t>(height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
  return true;
}

}  // namespace engine
