#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine::ui {
class UIAtlas;
}

// The collection's ball pictures "tuBiao_N", rendered once a run from the ball models
// ("Prefabs/Balls/" + the ball record's Name) by a UIPictureBaker and kept with the runtime, so a
// screen that asks again (a scene loaded anew) gets them at once.
class BallPictures {
 public:
  using Done = std::function<void(const std::shared_ptr<engine::ui::UIAtlas>&)>;

  // Far below the course, where no other camera looks, the models stand while they are taken:
  // 500 m under the character and arrow portraits' studio, whose models are photographed in the
  // same first frames and would otherwise stand in the balls' pictures.
  static constexpr engine::Vec3 STUDIO_POSITION{0.0f, -3500.0f, 0.0f};
  static constexpr float STUDIO_SPACING = 4.0f;
  // A little room around the ball in its picture.
  static constexpr float FRAME_MARGIN = 1.08f;
  // Framing of a model that reports no bounds (a ball is 0.2 m across the middle).
  static constexpr float DEFAULT_RADIUS = 0.25f;
  // Picture cells: the size a picture is drawn at on this screen, with some to spare.
  static constexpr float CELL_SPARE = 1.15f;
  static constexpr int MIN_CELL = 64;
  static constexpr int MAX_CELL = 256;
  // Pictures taken a frame: the models of a group exist only for its frame, so the bake never
  // holds more than these in memory (and no one frame draws all seventy).
  static constexpr int PICTURES_PER_FRAME = 10;

  // Calls `done` with the atlas of every ball's picture: at once when they are ready, otherwise
  // once the bake this starts (or the one under way) is done, seven frames later. Without a renderer
  // (headless) nothing is drawn: the atlas then names every picture but has no image.
  static void Request(Done done);
  // The picture of ball `ballId`: "tuBiao_" + the number after the "_" of its record's Name.
  static std::string PictureName(int ballId);
  // Pixels of a picture cell for a picture `pictureUnits` wide on a screen of `screenPixels`.
  static int CellSize(float pictureUnits, engine::Vec2 screenPixels);
};
