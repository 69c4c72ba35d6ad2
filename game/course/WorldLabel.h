#pragma once
#include <memory>
#include <string>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Material;
}

// A number written in the world as a flat mesh of bar-shaped digits (0–9, "m", "-"), centred on
// the object and facing −z. Used for the record flag's distance; needs no font or interface.
class WorldLabel : public engine::Component {
 public:
  engine::Color color = engine::Color::Hex(0xFFFFFF);
  engine::Color outline = engine::Color::Hex(0x1D2939);
  // Drawn with this material (an unlit one of its own when not set).
  std::shared_ptr<engine::Material> material;
  // Height of a character in local units.
  float charHeight = 1.0f;

  void SetText(const std::string& text);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};
