#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/UIGeometry.h"

namespace engine::ui {

// One picture of an atlas: its rectangle in the atlas image (pixels, y from the top) and the
// borders that stay unstretched when it is drawn nine-sliced.
struct UISpriteData {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  bool HasBorder() const { return borderLeft || borderBottom || borderRight || borderTop; }
};

// A set of named sprites packed into one image. Loaded from the JSON table the atlas tool writes:
//   {"image": "atlas.png", "width": W, "height": H,
//    "sprites": {"name": {"x":.., "y":.., "w":.., "h":.., "border": [left, bottom, right, top]}}}
// Atlases made at run time (rendered pictures) add their sprites directly.
class UIAtlas {
 public:
  UIAtlas();

  // Loads a table; returns null and logs the file and the fault when it cannot be read.
  static std::shared_ptr<UIAtlas> Load(const std::filesystem::path& jsonPath);
  // Reads a table's text; `source` names it in messages, `directory` resolves the image path.
  // Returns false (and logs) on a malformed table; sprites read before the fault are dropped.
  bool Parse(std::string_view json, std::string_view source, const std::filesystem::path& directory);

  // The interface's own atlas, built from the SVG sprites at build time; loaded on first use
  // from ui/atlas.json in the data folders (DataFolders: installed beside the program,
  // $LONGSHOT_ASSETS, or the build tree). Null (logged once) when it is nowhere to be found.
  static std::shared_ptr<UIAtlas> Default();
  // Replaces the default atlas (tests, tools); null forgets it, so the next use looks again.
  static void SetDefault(std::shared_ptr<UIAtlas> atlas);

  const UISpriteData* GetSprite(std::string_view name) const;
  bool HasSprite(std::string_view name) const { return GetSprite(name) != nullptr; }
  // Adds or replaces a sprite.
  void AddSprite(UISpriteData sprite);
  std::vector<std::string> SpriteNames() const;

  // The atlas image (its size is the table's width and height).
  const std::shared_ptr<UIImage>& Image() const { return image_; }
  void SetImage(std::shared_ptr<UIImage> image) { image_ = std::move(image); }

  // Texture coordinates of a pixel rectangle of the image: x0/x1 left/right, y0 bottom, y1 top,
  // with v = 0 at the top row of the image file.
  Rect UV(float x, float y, float w, float h) const;

 private:
  std::shared_ptr<UIImage> image_;
  std::unordered_map<std::string, UISpriteData> sprites_;
};

}  // namespace engine::ui
