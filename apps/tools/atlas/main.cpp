// Packs the interface's SVG sprites into one atlas: renders each file with librsvg at its own size
// (times --scale), packs them with stb_rect_pack (edges repeated into the padding), and writes atlas.png and atlas.json
// (the table UIAtlas reads). A sprite's nine-slice borders come from a `data-border="left bottom right top"` attribute
// on its <svg> element, in the SVG's own units.
//
//   ui_atlas_tool --out DIR [--scale S] [--padding P] [--max-size N] FILE.svg...
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

struct Sprite {
  std::string name;
  fs::path file;
  int width = 0, height = 0;
  int border[4] = {0, 0, 0, 0};  // left, bottom, right, top in pixels
  std::vector<uint8_t> rgba;     // straight alpha, rows from the top
  int x = 0, y = 0;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "ui_atlas_tool: %s\n", message.c_str());
  return 1;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Renders one SVG into straight-alpha RGBA; false with a message on failure.
bool Render(Sprite& sprite, double scale, std::string& error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(sprite.file.c_str(), &gerror);
  if (!handle) {
    error = sprite.file.string() + ": " + (gerror ? gerror->message : "cannot be read");
    if (gerror) g_error_free(gerror);
    return false;
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    error = sprite.file.string() + ": the <svg> element needs a width and a height";
    g_object_unref(handle);
    return false;
  }
  sprite.width = static_cast<int>(std::ceil(w * scale));
  sprite.height = static_cast<int>(std::ceil(h * scale));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(sprite.width), static_cast<double>(sprite.height)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  if (!ok) {
    error = sprite.file.string() + ": " + (gerror ? gerror->message : "cannot be rendered");
    if (gerror) g_error_free(gerror);
  }
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  sprite.rgba.resize(static_cast<size_t>(sprite.width) * sprite.height * 4);
  for (int y = 0; y < sprite.height; ++y)
    for (int x = 0; x < sprite.width; ++x) {
      // Cairo stores premultiplied ARGB in native-endian words (BGRA bytes on little endian).
      const uint8_t* p = data + y * stride + x * 4;
      const uint8_t a = p[3];
      uint8_t* out = &sprite.rgba[(static_cast<size_t>(y) * sprite.width + x) * 4];
      auto un = [a](uint8_t c) { return a ? static_cast<uint8_t>(std::min(255, (c * 255 + a / 2) / a)) : uint8_t(0); };
      out[0] = un(p[2]);
      out[1] = un(p[1]);
      out[2] = un(p[0]);
      out[3] = a;
    }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);

  // Nine-slice borders from the root element.
  const std::string text = ReadFile(sprite.file);
  static const std::regex border(R"re(data-border\s*=\s*"\s*([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s+([0-9.]+)\s*")re");
  std::smatch m;
  if (std::regex_search(text, m, border)) {
    for (int i = 0; i < 4; ++i) sprite.border[i] = static_cast<int>(std::lround(std::stod(m[i + 1]) * scale));
    if (sprite.border[0] + sprite.border[2] > sprite.width || sprite.border[1] + sprite.border[3] > sprite.height) {
      error = sprite.file.string() + ": data-border is wider than the sprite";
      return false;
    }
  }
  return ok;
}

// Packs into the smallest power-of-two square-ish page that holds everything.
bool Pack(std::vector<Sprite>& sprites, int padding, int maxSize, int& pageW, int& pageH) {
  for (int size = 128; size <= maxSize; size *= 2)
    for (int h : {size / 2, size}) {
      const int w = size;
      std::vector<stbrp_node> nodes(static_cast<size_t>(w));
      stbrp_context ctx;
      stbrp_init_target(&ctx, w, h, nodes.data(), static_cast<int>(nodes.size()));
      std::vector<stbrp_rect> rects(sprites.size());
      for (size_t i = 0; i < sprites.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = sprites[i].width + padding * 2;
        rects[i].h = sprites[i].height + padding * 2;
      }
      if (!stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size()))) continue;
      for (const stbrp_rect& r : rects) {
        sprites[static_cast<size_t>(r.id)].x = r.x + padding;
        sprites[static_cast<size_t>(r.id)].y = r.y + padding;
      }
      pageW = w;
      pageH = h;
      return true;
    }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path out;
  double scale = 1.0;
  int padding = 2, maxSize = 4096;
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* flag) -> const char* {
      if (i + 1 >= argc) return nullptr;
      (void)flag;
      return argv[++i];
    };
    if (a == "--out") {
      const char* v = value("--out");
      if (!v) return Fail("--out needs a directory");
      out = v;
    } else if (a == "--scale") {
      const char* v = value("--scale");
      if (!v || (scale = std::atof(v)) <= 0) return Fail("--scale needs a number above 0");
    } else if (a == "--padding") {
      const char* v = value("--padding");
      if (!v || (padding = std::atoi(v)) < 0) return Fail("--padding needs a whole number >= 0");
    } else if (a == "--max-size") {
      const char* v = value("--max-size");
      if (!v || (maxSize = std::atoi(v)) < 128) return Fail("--max-size needs a whole number >= 128");
    } else if (a.size() > 4 && a.substr(a.size() - 4) == ".svg") {
      files.emplace_back(a);
    } else {
      return Fail("unknown argument \"" + a + "\" (expected --out DIR and .svg files)");
    }
  }
  if (out.empty()) return Fail("--out DIR is required");
  if (files.empty()) return Fail("no .svg files given");

  std::vector<Sprite> sprites;
  for (const fs::path& f : files) {
    Sprite s;
    s.name = f.stem().string();
    s.file = f;
    for (const Sprite& other : sprites)
      if (other.name == s.name) return Fail("two sprites are named \"" + s.name + "\"");
    std::string error;
    if (!Render(s, scale, error)) return Fail(error);
    sprites.push_back(std::move(s));
  }
  int pageW = 0, pageH = 0;
  if (!Pack(sprites, padding, maxSize, pageW, pageH))
    return Fail("the sprites do not fit a " + std::to_string(maxSize) + " pixel page");

  std::vector<uint8_t> page(static_cast<size_t>(pageW) * pageH * 4, 0);
  nlohmann::json table;
  table["image"] = "atlas.png";
  table["width"] = pageW;
  table["height"] = pageH;
  table["sprites"] = nlohmann::json::object();
  for (const Sprite& s : sprites) {
    // The sprite, with its edge pixels repeated into the padding so that filtering at its border
    // never mixes in a neighbour or the empty page.
    for (int y = -padding; y < s.height + padding; ++y)
      for (int x = -padding; x < s.width + padding; ++x) {
        const int sx = std::clamp(x, 0, s.width - 1), sy = std::clamp(y, 0, s.height - 1);
        std::copy_n(&s.rgba[(static_cast<size_t>(sy) * s.width + sx) * 4], 4,
                    &page[(static_cast<size_t>(s.y + y) * pageW + (s.x + x)) * 4]);
      }
    nlohmann::json e = {{"x", s.x}, {"y", s.y}, {"w", s.width}, {"h", s.height}};
    if (s.border[0] || s.border[1] || s.border[2] || s.border[3])
      e["border"] = {s.border[0], s.border[1], s.border[2], s.border[3]};
    table["sprites"][s.name] = e;
  }
  std::error_code ec;
  fs::create_directories(out, ec);
  // Written next to their final names and moved over them, so a failed run leaves the old atlas.
  const fs::path png = out / "atlas.png", json = out / "atlas.json";
  if (!stbi_write_png((png.string() + ".tmp").c_str(), pageW, pageH, 4, page.data(), pageW * 4))
    return Fail("cannot write " + png.string());
  {
    std::ofstream j(json.string() + ".tmp");
    j << table.dump(1) << "\n";
    if (!j) return Fail("cannot write " + json.string());
  }
  fs::rename(png.string() + ".tmp", png, ec);
  if (ec) return Fail("cannot replace " + png.string() + ": " + ec.message());
  fs::rename(json.string() + ".tmp", json, ec);
  if (ec) return Fail("cannot replace " + json.string() + ": " + ec.message());
  std::printf("ui_atlas_tool: %zu sprites in a %dx%d atlas\n", sprites.size(), pageW, pageH);
  return 0;
}
