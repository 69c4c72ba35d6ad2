/*
 * Collects textured quads for sprites, nine-slices and text in canvas coordinates with y
 * downwards, then draws them with as few GL calls as their order allows. Begin() resets the lists,
 * the Draw functions all end in Push(), and End() calls Flush(), which uploads the vertices in one
 * go and issues one draw call per batch. A batch is a run of neighbouring quads with the same
 * texture, material, kind, outline colour and clip, so submission order is also paint order. The
 * clip set at the time of a Push() is stored with its batch.
 */
#include "engine/render/SpriteBatch.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GlBackend.h"

namespace engine {

struct SpriteBatch::Gpu {
  GLuint vao = 0, vbo = 0, ibo = 0;
  // Number of quads the index buffer covers; it only grows, since the index pattern is the same
  // for every frame.
  size_t quadCapacity = 0;
  // Looked up once on construction, so a shader registered under the same name later is not picked
  // up. Either may be null, and its batches are then skipped.
  std::shared_ptr<Shader> sprite, text;
  // Carries the per-batch texture and outline colour to BindUniforms() and has no shader of its
  // own.
  Material scratch{nullptr};
};

SpriteBatch::SpriteBatch(GlBackend& gl) : gl_(gl), gpu_(std::make_unique<Gpu>()) {
  gpu_->sprite = Shader::Find("UI/Sprite");
  gpu_->text = Shader::Find("UI/Text");
}

SpriteBatch::~SpriteBatch() {
  // GL names may only be deleted while the context exists. The three objects are created together,
  // so testing the vertex array covers the buffers too.
  if (GlBackend::ContextAlive() && gpu_->vao) {
    glDeleteVertexArrays(1, &gpu_->vao);
    glDeleteBuffers(1, &gpu_->vbo);
    glDeleteBuffers(1, &gpu_->ibo);
  }
}

void SpriteBatch::Begin(Vec2 canvasSize, glm::ivec2 pixels) {
  // At least 1 in each direction, because Flush() divides by the canvas size.
  canvas_ = glm::max(canvasSize, Vec2(1.0f));
  pixels_ = glm::max(pixels, glm::ivec2(1));
  vertices_.clear();
  batches_.clear();
  clipped_ = false;
  drawCalls_ = 0;
  begun_ = true;
}

void SpriteBatch::SetClip(const Rect& clip) {
  clipped_ = true;
  clip_ = clip;
}

void SpriteBatch::ClearClip() {
  clipped_ = false;
}

// Adds four vertices and either extends the last batch or opens a new one. Only the last batch is
// compared: joining an earlier one would paint the quad beneath what was submitted in between.
void SpriteBatch::Push(const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material, Kind kind,
                       const TextStyle* style, const Vertex quad[4]) {
  const auto sameClip = [&](const Batch& b) {
    return b.clipped == clipped_ && (!clipped_ || (b.clip.x == clip_.x && b.clip.y == clip_.y &&
                                                   b.clip.width == clip_.width && b.clip.height == clip_.height));
  };
  // The outline colour is the one style value that reaches the shader as a uniform; text colour
  // and edge travel in the vertices, so differences there need no new batch.
  const bool styleMatch = !style || batches_.empty() || batches_.back().style.outlineColor == style->outlineColor;
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().material != material ||
      batches_.back().kind != kind || !styleMatch || !sameClip(batches_.back())) {
    Batch b{
        texture, material, kind, style ? *style : TextStyle{}, clipped_, clip_, static_cast<int>(vertices_.size() / 4),
        0};
    batches_.push_back(b);
  }
  vertices_.insert(vertices_.end(), quad, quad + 4);
  ++batches_.back().count;
}

void SpriteBatch::DrawSprite(const std::shared_ptr<Texture>& texture, const Rect& d, const Rect& uv, const Color& color,
                             const std::shared_ptr<Material>& material) {
  const Vertex q[4] = {
      {{d.x, d.y}, {uv.x, uv.y}, color, Vec4(0.0f)},
      {{d.x + d.width, d.y}, {uv.x + uv.width, uv.y}, color, Vec4(0.0f)},
      {{d.x + d.width, d.y + d.height}, {uv.x + uv.width, uv.y + uv.height}, color, Vec4(0.0f)},
      {{d.x, d.y + d.height}, {uv.x, uv.y + uv.height}, color, Vec4(0.0f)},
  };
  Push(texture, material, Kind::Sprite, nullptr, q);
}

// Corners go in the order top left, top right, bottom right, bottom left of the uv rectangle;
// another order twists the image.
void SpriteBatch::DrawQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Rect& uv,
                           const Color& color, const std::shared_ptr<Material>& material) {
  const Vertex q[4] = {
      {corners[0], {uv.x, uv.y}, color, Vec4(0.0f)},
      {corners[1], {uv.x + uv.width, uv.y}, color, Vec4(0.0f)},
      {corners[2], {uv.x + uv.width, uv.y + uv.height}, color, Vec4(0.0f)},
      {corners[3], {uv.x, uv.y + uv.height}, color, Vec4(0.0f)},
  };
  Push(texture, material, Kind::Sprite, nullptr, q);
}

void SpriteBatch::DrawQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Rect& uv,
                           const Color colors[4], const std::shared_ptr<Material>& material) {
  const Vertex q[4] = {
      {corners[0], {uv.x, uv.y}, colors[0], Vec4(0.0f)},
      {corners[1], {uv.x + uv.width, uv.y}, colors[1], Vec4(0.0f)},
      {corners[2], {uv.x + uv.width, uv.y + uv.height}, colors[2], Vec4(0.0f)},
      {corners[3], {uv.x, uv.y + uv.height}, colors[3], Vec4(0.0f)},
  };
  Push(texture, material, Kind::Sprite, nullptr, q);
}

// Splits the rectangle into a 3 by 3 grid whose corners keep their size while the edges and middle
// stretch. The border is left, top, right, bottom in texture pixels; borderScale changes only its
// size on screen, not the part of the texture it samples.
void SpriteBatch::DrawNineSlice(const std::shared_ptr<Texture>& texture, const Rect& d, const Rect& uv, Vec4 border,
                                const Color& color, float borderScale) {
  const float tw = texture ? static_cast<float>(texture->Width()) : 1.0f;
  const float th = texture ? static_cast<float>(texture->Height()) : 1.0f;
  // Border sizes on screen, shrunk when the rectangle is smaller than both borders.
  float l = border.x * borderScale, t = border.y * borderScale, r = border.z * borderScale, b = border.w * borderScale;
  // Borders of 20 and 20 in a width of 30 are scaled by 0.75 to 15 each, which leaves the middle
  // column with no width.
  if (l + r > d.width && l + r > 0) {
    const float k = d.width / (l + r);
    l *= k;
    r *= k;
  }
  if (t + b > d.height && t + b > 0) {
    const float k = d.height / (t + b);
    t *= k;
    b *= k;
  }
  const float xs[4] = {d.x, d.x + l, d.x + d.width - r, d.x + d.width};
  const float ys[4] = {d.y, d.y + t, d.y + d.height - b, d.y + d.height};
  const float us[4] = {uv.x, uv.x + border.x / tw, uv.x + uv.width - border.z / tw, uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + border.y / th, uv.y + uv.height - border.w / th, uv.y + uv.height};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // Skips empty cells, such as the middle column of a shrunk slice or a side without a border.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      DrawSprite(texture, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                 {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
    }
}

// Draws each line from the top left position, shadow first and text above it, and returns the
// widest line's width and the height of all lines. Alignment is relative to position.x: centred
// text extends to both sides of it, right-aligned text ends there.
Vec2 SpriteBatch::DrawText(const SdfFont& font, std::string_view utf8, Vec2 position, const TextStyle& style) {
  const float s = style.size / font.BaseSize();
  const std::vector<uint32_t> cps = SdfFont::DecodeUtf8(utf8);
  const float lineStep = font.LineHeight(style.size) * style.lineSpacing;
  // Outline edge in field units: the field spans 0.5 per `spread` atlas pixels.
  const float outlineAtlas = style.outlineWidth / std::max(s, 1e-6f);
  // At size 24 from a base of 48, s is 0.5, so an outline of 1 pixel is 2 atlas pixels; with a
  // spread of 6 the edge is 0.5 - 2/12, about 0.33. The floor of 0.05 limits wide outlines to what
  // the field covers.
  const float edge = style.outlineWidth > 0.0f ? std::max(0.05f, 0.5f - outlineAtlas / (2.0f * font.Spread())) : 0.5f;

  std::vector<std::pair<size_t, size_t>> lines;
  size_t begin = 0;
  // Runs one step past the end to close the last line, so empty text counts as one line and a
  // trailing newline adds another.
  for (size_t i = 0; i <= cps.size(); ++i)
    if (i == cps.size() || cps[i] == '\n') {
      lines.push_back({begin, i});
      begin = i + 1;
    }
  Vec2 drawn(0.0f, lineStep * static_cast<float>(lines.size()));

  auto pass = [&](Vec2 offset, const Color& color, const TextStyle& passStyle, float passEdge) {
    for (size_t li = 0; li < lines.size(); ++li) {
      const auto [a, b] = lines[li];
      float width = 0.0f;
      for (size_t i = a; i < b; ++i)
        width += font.GetGlyph(cps[i]).advance * s + (i > a ? font.Kerning(cps[i - 1], cps[i], style.size) : 0.0f);
      drawn.x = std::max(drawn.x, width);
      float pen = position.x + offset.x;
      if (style.align == TextAlign::Center) pen -= width * 0.5f;
      if (style.align == TextAlign::Right) pen -= width;
      // The position is the top of the text, so the ascent is added to reach the first baseline.
      const float baseline = position.y + offset.y + font.Ascent(style.size) + lineStep * static_cast<float>(li);
      for (size_t i = a; i < b; ++i) {
        if (i > a) pen += font.Kerning(cps[i - 1], cps[i], style.size);
        const SdfFont::Glyph& g = font.GetGlyph(cps[i]);
        // Glyphs without a quad, such as a space, only move the pen.
        if (g.size.x > 0.0f) {
          const float x0 = pen + g.offset.x * s, y0 = baseline + g.offset.y * s;
          const float x1 = x0 + g.size.x * s, y1 = y0 + g.size.y * s;
          const Vec4 extra(passEdge, 0.0f, 0.0f, 0.0f);
          const Vertex q[4] = {{{x0, y0}, {g.uv.x, g.uv.y}, color, extra},
                               {{x1, y0}, {g.uv.z, g.uv.y}, color, extra},
                               {{x1, y1}, {g.uv.z, g.uv.w}, color, extra},
                               {{x0, y1}, {g.uv.x, g.uv.w}, color, extra}};
          Push(font.Atlas(), nullptr, Kind::Text, &passStyle, q);
        }
        pen += g.advance * s;
      }
    }
  };
  if (style.shadowOffset != Vec2(0.0f)) {
    TextStyle shadow = style;
    // The outline takes the shadow colour as well, so the shadow is one flat shape covering text
    // and outline.
    shadow.outlineColor = style.shadowColor;
    pass(style.shadowOffset, style.shadowColor, shadow, edge);
  }
  pass(Vec2(0.0f), style.color, style, edge);
  return drawn;
}

void SpriteBatch::End() {
  if (!begun_) return;
  Flush();
  begun_ = false;
}

// Uploads and draws what has been collected, then empties the lists. The clip and the draw call
// count are left alone, so the count adds up until the next Begin().
void SpriteBatch::Flush() {
  if (vertices_.empty()) return;
  Gpu& g = *gpu_;
  const size_t quads = vertices_.size() / 4;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  // The vertex array must already be bound, since it records this index buffer binding.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  if (quads > g.quadCapacity) {
    std::vector<uint32_t> idx;
    idx.reserve(quads * 6);
    // Two triangles share the quad's diagonal: quad 1 gives 4, 5, 6 and 4, 6, 7.
    for (uint32_t q = 0; q < quads; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    g.quadCapacity = quads;
    // The layout is set along with the indices; the capacity starts at 0, so the first flush
    // always comes through here. Later uploads reuse the same buffer names, so the vertex array
    // stays valid.
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrUV0);
    glVertexAttribPointer(kAttrUV0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // The normal slot is reused for the extra values; its x is the text edge, and only three of
    // the four floats are passed.
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, extra)));
  }
  EngineUniforms u;
  // Bottom and top are swapped so that y grows downwards from the canvas's top left.
  u.projection = glm::ortho(0.0f, canvas_.x, canvas_.y, 0.0f, -1.0f, 1.0f);
  const float sx = static_cast<float>(pixels_.x) / canvas_.x, sy = static_cast<float>(pixels_.y) / canvas_.y;
  for (const Batch& b : batches_) {
    // The batch's own material wins if it has a shader; otherwise the kind picks the built-in one.
    const Shader* shader = b.material && b.material->GetShader() ? b.material->GetShader().get()
                           : b.kind == Kind::Sprite              ? g.sprite.get()
                                                                 : g.text.get();
    if (!shader) continue;
    GlProgram* program = gl_.Program(*shader, 0, false);
    if (!program) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      const int x = static_cast<int>(b.clip.x * sx);
      // The scissor origin is at the bottom left, so y is flipped: with 1080 pixels at scale 1, a
      // clip at y 100 and height 200 starts at 780.
      const int y = static_cast<int>(static_cast<float>(pixels_.y) - (b.clip.y + b.clip.height) * sy);
      glScissor(x, y, std::max(0, static_cast<int>(b.clip.width * sx)),
                std::max(0, static_cast<int>(b.clip.height * sy)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Without a texture the batch samples white, which leaves plain vertex colour for a shader
    // that multiplies the two.
    g.scratch.SetTexture("_MainTex", b.texture ? b.texture : Texture::White());
    g.scratch.SetColor("_OutlineColor", b.style.outlineColor);
    gl_.ApplyState(shader->SubShaders()[0].state, b.material.get());
    gl_.BindUniforms(*program, u, b.material.get(), &g.scratch);
    glBindVertexArray(g.vao);
    // Six indices per quad, with the offset in bytes: a batch starting at quad 3 begins at index
    // 18, byte 72.
    glDrawElements(GL_TRIANGLES, b.count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(b.first) * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  // Leaves no scissor behind, which would otherwise cut off later drawing and clears.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  vertices_.clear();
  batches_.clear();
}

}  // namespace engine
