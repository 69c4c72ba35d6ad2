/*
 * Connects the interface to the renderer: it adapts the distance-field font for labels, binds
 * images to textures and replays the draw list into a sprite batch. Install registers an overlay
 * that asks the UISystem for a fresh list at each draw and passes it to Draw. Draw converts
 * interface coordinates to pixels and sends text runs and quads down separate paths. Textures are
 * loaded on first use and kept in the image itself, so later draws reuse them.
 */
#include "engine/ui/UIRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdfFont.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITexture.h"

namespace engine::ui {

SdfUIFont::SdfUIFont(std::shared_ptr<SdfFont> font) : font_(std::move(font)) {
  AttachTexture(image_, font_->Atlas());
}

float SdfUIFont::BaseSize() const {
  return font_->BaseSize();
}
float SdfUIFont::Ascent() const {
  return font_->Ascent(font_->BaseSize());
}
float SdfUIFont::Descent() const {
  return -font_->Descent(font_->BaseSize());
}
float SdfUIFont::LineHeight() const {
  return font_->LineHeight(font_->BaseSize());
}
float SdfUIFont::DistanceRange() const {
  return font_->Spread();
}

bool SdfUIFont::GetGlyph(char32_t codepoint, UIGlyph& out) {
  const SdfFont::Glyph& g = font_->GetGlyph(codepoint);
  out.advance = g.advance;
  // The font counts y down from the baseline; labels count it up.
  if (g.size.x > 0.0f && g.size.y > 0.0f)
    out.quad = {g.offset.x, -(g.offset.y + g.size.y), g.offset.x + g.size.x, -g.offset.y};
  else
    out.quad = {};
  // Turning y over swaps v too: offset.y -20 with size.y 24 gives a quad from y -4 to 20, whose
  // bottom edge takes g.uv.w.
  out.uv = {g.uv.x, g.uv.w, g.uv.z, g.uv.y};
  return true;
}

float SdfUIFont::Kerning(char32_t left, char32_t right) {
  return font_->Kerning(left, right, font_->BaseSize());
}

bool InstallDefaultFont() {
  // A font set earlier is kept, so calling this repeatedly is harmless.
  if (UIFont::Default()) return true;
  std::shared_ptr<SdfFont> font = SdfFont::Default();
  if (!font) return false;
  UIFont::SetDefault(std::make_shared<SdfUIFont>(std::move(font)));
  return true;
}

void AttachTexture(UIImage& image, std::shared_ptr<Texture> texture) {
  // A null texture detaches the old one but leaves the size as it was.
  if (texture) image.size = {texture->Width(), texture->Height()};
  image.gpu = std::move(texture);
}

std::shared_ptr<Texture> TextureOf(UIImage& image) {
  // The cast is unchecked: gpu must hold a Texture, which is what AttachTexture stores.
  if (image.gpu) return std::static_pointer_cast<Texture>(image.gpu);
  if (image.path.empty()) return nullptr;
  std::string error;
  std::shared_ptr<Texture> texture = Texture::Load(image.path, &error);
  if (!texture) {
    Log::Error("ui: " + error);
    image.path.clear();  // logged once; draws untextured from now on
    return nullptr;
  }
  texture->filter = TextureFilter::Bilinear;
  texture->wrap = TextureWrap::Clamp;
  AttachTexture(image, texture);
  return texture;
}

namespace {

Color ToColor(Vec4 v) {
  return Color(v.x, v.y, v.z, v.w);
}

std::shared_ptr<Material> MaterialOf(UIWidget* owner) {
  if (auto* s = dynamic_cast<UISprite*>(owner)) return s->material;
  if (auto* t = dynamic_cast<UITexture*>(owner)) return t->material;
  return nullptr;
}

}  // namespace

void UIRenderer::Draw(const UIDrawList& list, SpriteBatch& batch, glm::ivec2 pixels) {
  // Interface plane (origin centre, y up, the root's height) → pixels (origin top left, y down).
  const UIRoot* root = UIRoot::First();
  // On 2400 x 1600 pixels with an active height of 800, k is 2 and the point (100, 50) lands at
  // (1400, 700). Only the height sets the scale; a wider screen shows more at the sides.
  const float k = static_cast<float>(pixels.y) / (root ? root->ActiveHeight() : 800.0f);
  const Vec2 half(static_cast<float>(pixels.x) * 0.5f, static_cast<float>(pixels.y) * 0.5f);
  auto toPixels = [&](Vec2 p) { return Vec2(half.x + p.x * k, half.y - p.y * k); };
  bool clipping = false;
  for (const UIDrawCall& call : list.calls) {
    if (call.clipped) {
      // y points up in the interface, so the clip's top left corner is x0 with y1.
      const Vec2 a = toPixels({call.clip.x0, call.clip.y1});
      const Vec2 b = toPixels({call.clip.x1, call.clip.y0});
      batch.SetClip({a.x, a.y, b.x - a.x, b.y - a.y});
      // The batch keeps its clip between calls, so this flag remembers to clear it before the next
      // unclipped call and at the end.
      clipping = true;
    } else if (clipping) {
      batch.ClearClip();
      clipping = false;
    }
    if (call.key.shade == UIShade::Text) {
      for (uint32_t i = call.firstText; i < call.firstText + call.textCount; ++i) {
        const UITextRun& run = list.texts[i];
        // Runs whose font is not an SdfUIFont are skipped, because the batch needs the native
        // font.
        auto* font = dynamic_cast<SdfUIFont*>(run.font);
        if (!font) continue;
        TextStyle style;
        style.size = run.size * k;
        style.color = ToColor(run.color);
        style.outlineWidth = run.outlineWidth * k;
        style.outlineColor = ToColor(run.outlineColor);
        // y is negated for pixels pointing down: an offset of (2, -2) at k = 2 becomes (4, 4),
        // still down and to the right.
        style.shadowOffset = Vec2(run.shadowOffset.x, -run.shadowOffset.y) * k;
        style.shadowColor = ToColor(run.shadowColor);
        batch.DrawText(font->Native(), run.utf8, toPixels(run.origin), style);
      }
      continue;
    }
    // TextureOf stores the loaded texture, or clears a failed path, in the image, so the const of
    // the key has to be cast away.
    std::shared_ptr<Texture> texture = call.key.image ? TextureOf(*const_cast<UIImage*>(call.key.image)) : nullptr;
    std::shared_ptr<Material> material = call.owner ? MaterialOf(call.owner) : nullptr;
    // The bound i + 5 keeps the loop to whole quads; leftover vertices would otherwise be read
    // past the call's range.
    for (uint32_t i = call.firstVertex; i + 5 < call.firstVertex + call.vertexCount; i += 6) {
      // Six vertices a quad: bottom left, top left, top right, (bottom left, top right,) bottom right.
      const UIVertex* q = &list.vertices[i];
      // The corners go round from top left: top right, bottom right, bottom left. Vertices 3 and 4
      // repeat 0 and 2 and are not needed.
      const Vec2 corners[4] = {toPixels(q[1].position), toPixels(q[2].position), toPixels(q[5].position),
                               toPixels(q[0].position)};
      // The rectangle is an origin plus an extent, so mirrored texture coordinates simply give a
      // negative extent.
      engine::Rect uv{q[1].uv.x, q[1].uv.y, q[5].uv.x - q[1].uv.x, q[5].uv.y - q[1].uv.y};
      batch.DrawQuad(texture, corners, uv, ToColor(q[0].color), material);
    }
  }
  if (clipping) batch.ClearClip();
}

void UIRenderer::ReleaseGpu() {
  auto release = [](UIImage* image) {
    // Just the GPU resource is dropped; the Texture stays attached, so the image keeps its size
    // and source.
    if (image && image->gpu) std::static_pointer_cast<Texture>(image->gpu)->Gpu().resource.reset();
  };
  if (auto atlas = UIAtlas::Default()) release(atlas->Image().get());
  if (auto font = UIFont::Default()) release(font->Image());
}

int UIRenderer::Install(Renderer& renderer, int order) {
  InstallDefaultFont();
  return renderer.AddOverlay(
      [](OverlayContext& ctx) {
        // The system is looked up at each draw, so the overlay may be installed before one exists
        // and draws nothing until then.
        UISystem* system = UISystem::Find();
        if (!system) return;
        Draw(system->BuildDrawList(), ctx.batch, ctx.pixels);
      },
      order);
}

}  // namespace engine::ui
