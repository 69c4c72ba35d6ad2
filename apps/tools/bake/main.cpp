// Bakes derived data for the build, so the game reads it instead of computing it at every start:
//
//   bake_tool --out DIR [--image FILE ...]
//
// Writes the interface font's distance-field atlas (DIR/<font>-48.sdf, for the font the game would
// choose) and the decoded pixels of each image given, then DIR/baked.stamp. A missing font is
// reported and leaves the font out (the game then reports it too); an unreadable image fails.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/SdfFont.h"
#include "engine/render/Texture.h"

int main(int argc, char** argv) {
  std::filesystem::path dir;
  std::vector<std::string> images;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--out" && i + 1 < argc)
      dir = argv[++i];
    else if (arg == "--image" && i + 1 < argc)
      images.emplace_back(argv[++i]);
    else
      dir.clear(), i = argc;
  }
  if (dir.empty()) {
    std::fprintf(stderr, "usage: bake_tool --out DIR [--image FILE ...]\n");
    return 2;
  }
  std::string error;
  if (!engine::SdfFont::BakeDefault(dir, &error)) std::fprintf(stderr, "bake_tool: %s\n", error.c_str());
  for (const std::string& image : images)
    if (!engine::Texture::BakeImage(image, dir, &error)) {
      std::fprintf(stderr, "bake_tool: %s\n", error.c_str());
      return 1;
    }
  std::ofstream stamp(dir / "baked.stamp");
  stamp << "baked\n";
  return stamp ? 0 : 1;
}
