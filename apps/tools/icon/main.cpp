// Renders the game's icon from its SVG into the PNG sizes desktops ask for, laid out as an icon
// theme: DIR/<N>x<N>/apps/NAME.png for each size N.
//
//   icon_tool --out DIR --name NAME FILE.svg SIZE...
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Returns the exit status, so callers can report and leave, or store it, in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "icon_tool: %s\n", message.c_str());
  return 1;
}

// Draws the whole document scaled into a size x size square; false with a message on failure.
bool RenderPng(RsvgHandle* handle, int size, const fs::path& out, std::string& error) {
  // Both cairo objects are released at the single exit below, which is why failures set `ok`
  // instead of returning early.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  GError* gerror = nullptr;
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  if (!ok) {
    // The message is copied into `error` before g_error_free releases it.
    error = gerror ? gerror->message : "cannot be drawn";
    if (gerror) g_error_free(gerror);
  } else if (cairo_surface_write_to_png(surface, out.c_str()) != CAIRO_STATUS_SUCCESS) {
    error = "cannot write " + out.string();
    ok = false;
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path outDir, svg;
  std::string name;
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--out" && i + 1 < argc) {
      outDir = argv[++i];
    } else if (arg == "--name" && i + 1 < argc) {
      name = argv[++i];
    } else if (svg.empty()) {
      svg = arg;
    } else {
      int size = 0;
      const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
      // The test on `end` rejects trailing text: "48px" parses as 48 but stops at the "p". A
      // number too large for int comes back as an error in `ec`.
      if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024)
        return Fail("bad size '" + std::string(arg) + "' (a whole number from 16 to 1024)");
      sizes.push_back(size);
    }
  }
  if (outDir.empty() || name.empty() || svg.empty() || sizes.empty())
    return Fail("usage: icon_tool --out DIR --name NAME FILE.svg SIZE...");

  GError* gerror = nullptr;
  // Loaded once and drawn again for each size; the handle must be unreferenced on every way out
  // from here.
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &gerror);
  if (!handle) {
    const std::string message = svg.string() + ": " + (gerror ? gerror->message : "cannot be read");
    if (gerror) g_error_free(gerror);
    return Fail(message);
  }
  int status = 0;
  for (int size : sizes) {
    // Size 48 goes to DIR/48x48/apps/NAME.png.
    const fs::path dir = outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::string error;
    // A directory that already exists is not an error, so the tool can run again over its earlier
    // output.
    if (ec) {
      status = Fail("cannot make " + dir.string() + ": " + ec.message());
    } else if (!RenderPng(handle, size, dir / (name + ".png"), error)) {
      status = Fail(svg.string() + " at " + std::to_string(size) + " px: " + error);
    }
    // The first failure ends the loop, but by break rather than return, so the handle is still
    // released. PNGs already written for earlier sizes stay.
    if (status) break;
  }
  g_object_unref(handle);
  return status;
}
