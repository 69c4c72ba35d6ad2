// Bakes the interface font's distance-field atlas for the build, so the game reads it instead of
// computing it at every start:
//
//   font_bake_tool --out DIR
//
// Writes DIR/<font>-48.sdf for the font the game would choose, and DIR/fonts.stamp. With no
// interface font installed it writes only the stamp (the game then reports the missing font).
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/render/SdfFont.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--out") {
    std::fprintf(stderr, "usage: font_bake_tool --out DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  std::string error;
  if (!engine::SdfFont::BakeDefault(dir, &error)) std::fprintf(stderr, "font_bake_tool: %s\n", error.c_str());
  std::ofstream stamp(dir / "fonts.stamp");
  stamp << "baked\n";
  return stamp ? 0 : 1;
}
