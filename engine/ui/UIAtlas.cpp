/*
 * Reads a JSON table of named sprite rectangles on one image and turns pixel rectangles into
 * texture coordinates. Load reads the file and hands the text to Parse, which checks everything
 * before it changes the atlas. Default loads one shared atlas on first use, and SetDefault
 * replaces it; both hold the same mutex. Failures are logged and reported as false or null, not
 * thrown.
 */
#include "engine/ui/UIAtlas.h"

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/DataFolders.h"

namespace engine::ui {

// Starts with an empty image, so an atlas filled through AddSprite has an image object without
// Parse.
UIAtlas::UIAtlas() : image_(std::make_shared<UIImage>()) {}

std::shared_ptr<UIAtlas> UIAtlas::Load(const std::filesystem::path& jsonPath) {
  std::ifstream in(jsonPath);
  if (!in) {
    Log::Error("ui atlas: cannot open " + jsonPath.string());
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto atlas = std::make_shared<UIAtlas>();
  // The image name in the table is resolved against the folder of the JSON file.
  if (!atlas->Parse(text.str(), jsonPath.string(), jsonPath.parent_path())) return nullptr;
  return atlas;
}

bool UIAtlas::Parse(std::string_view json, std::string_view source, const std::filesystem::path& directory) {
  const std::string where(source);
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // catches.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error("ui atlas " + where + ": not a JSON object");
    return false;
  }
  auto readInt = [&](const nlohmann::json& obj, const char* key, int& out, const std::string& what) {
    auto it = obj.find(key);
    // The type is tested before get, and a number written as 3.0 is refused because it is not
    // stored as an integer.
    if (it == obj.end() || !it->is_number_integer() || it->get<int>() < 0) {
      Log::Error("ui atlas " + where + ": " + what + " needs a whole number \"" + key + "\" >= 0");
      return false;
    }
    out = it->get<int>();
    return true;
  };
  int w = 0, h = 0;
  if (!readInt(doc, "width", w, "the table") || !readInt(doc, "height", h, "the table")) return false;
  if (!doc.contains("image") || !doc["image"].is_string()) {
    Log::Error("ui atlas " + where + ": missing \"image\"");
    return false;
  }
  if (!doc.contains("sprites") || !doc["sprites"].is_object()) {
    Log::Error("ui atlas " + where + ": missing \"sprites\"");
    return false;
  }
  // Collected in a local map, so an error in a later sprite leaves the atlas as it was.
  std::unordered_map<std::string, UISpriteData> sprites;
  for (auto& [name, entry] : doc["sprites"].items()) {
    const std::string what = "sprite \"" + name + "\"";
    if (!entry.is_object()) {
      Log::Error("ui atlas " + where + ": " + what + " is not an object");
      return false;
    }
    UISpriteData s;
    s.name = name;
    if (!readInt(entry, "x", s.x, what) || !readInt(entry, "y", s.y, what) || !readInt(entry, "w", s.width, what) ||
        !readInt(entry, "h", s.height, what))
      return false;
    // Touching the edge is allowed: in an image 100 wide, x 90 with w 10 fits, while w 11 is
    // refused.
    if (s.x + s.width > w || s.y + s.height > h) {
      Log::Error("ui atlas " + where + ": " + what + " lies outside the " + std::to_string(w) + "x" +
                 std::to_string(h) + " image");
      return false;
    }
    if (auto b = entry.find("border"); b != entry.end()) {
      if (!b->is_array() || b->size() != 4) {
        Log::Error("ui atlas " + where + ": " + what + " border must be [left, bottom, right, top]");
        return false;
      }
      int v[4];
      for (int i = 0; i < 4; ++i) {
        if (!(*b)[i].is_number_integer() || (*b)[i].get<int>() < 0) {
          Log::Error("ui atlas " + where + ": " + what + " border values must be whole numbers >= 0");
          return false;
        }
        v[i] = (*b)[i].get<int>();
      }
      // Opposite borders may meet but not overlap: a sprite 20 wide takes left 8 and right 12, but
      // not 8 and 13.
      if (v[0] + v[2] > s.width || v[1] + v[3] > s.height) {
        Log::Error("ui atlas " + where + ": " + what + " borders are wider than the sprite");
        return false;
      }
      s.borderLeft = v[0];
      s.borderBottom = v[1];
      s.borderRight = v[2];
      s.borderTop = v[3];
    }
    sprites[name] = s;
  }
  // All checks have passed, so the atlas changes from here on. A new image object is made, so
  // whoever shares the old one keeps it unchanged.
  image_ = std::make_shared<UIImage>();
  image_->path = (directory / doc["image"].get<std::string>()).string();
  image_->size = {w, h};
  sprites_ = std::move(sprites);
  return true;
}

namespace {
std::mutex defaultMutex;
std::shared_ptr<UIAtlas> defaultAtlas;
bool defaultTried = false;
}  // namespace

std::shared_ptr<UIAtlas> UIAtlas::Default() {
  std::lock_guard lock(defaultMutex);
  // A failed search is remembered too, so a missing atlas is searched for and logged once, not on
  // every call, until SetDefault(nullptr) clears the flag.
  if (defaultAtlas || defaultTried) return defaultAtlas;
  defaultTried = true;
  if (const auto json = DataFolders::Find("ui/atlas.json")) {
    defaultAtlas = Load(*json);
    return defaultAtlas;
  }
  Log::Error("ui atlas: no ui/atlas.json in the data folders:\n" + DataFolders::Describe());
  return nullptr;
}

void UIAtlas::SetDefault(std::shared_ptr<UIAtlas> atlas) {
  std::lock_guard lock(defaultMutex);
  defaultTried = atlas != nullptr;  // null: look for the build's atlas again on next use
  defaultAtlas = std::move(atlas);
}

// The pointer refers into the table: a successful Parse invalidates it, and AddSprite with the
// same name overwrites what it points to.
const UISpriteData* UIAtlas::GetSprite(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : &it->second;
}

void UIAtlas::AddSprite(UISpriteData sprite) {
  // An existing sprite of that name is replaced. The name is read as the key before the assignment
  // moves it away. Parse's bounds checks are not applied here.
  sprites_[sprite.name] = std::move(sprite);
}

std::vector<std::string> UIAtlas::SpriteNames() const {
  std::vector<std::string> names;
  for (const auto& [name, s] : sprites_) names.push_back(name);
  // The map has no fixed order; sorting gives the same list every time.
  std::sort(names.begin(), names.end());
  return names;
}

// The first v belongs to the edge at y + h, the second to the edge at y. For a 100x200 image, (10,
// 20, 30, 40) gives {0.1, 0.3, 0.4, 0.1}, or {0.1, 0.7, 0.4, 0.9} with flipV. A missing or zero
// size counts as 1 to avoid dividing by zero.
Rect UIAtlas::UV(float x, float y, float w, float h) const {
  const float W = image_ && image_->size.x > 0 ? static_cast<float>(image_->size.x) : 1.0f;
  const float H = image_ && image_->size.y > 0 ? static_cast<float>(image_->size.y) : 1.0f;
  if (image_ && image_->flipV) return {x / W, 1.0f - (y + h) / H, (x + w) / W, 1.0f - y / H};
  return {x / W, (y + h) / H, (x + w) / W, y / H};
}

}  // namespace engine::ui
