// The window turns SDL events into the engine's input events.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "tests/engine/render/frames/GlTestWindow.h"

namespace {

using namespace engine;

// Each test opens its own window and records the events fed to the input, in order.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testgl::OpenWindow(&why);
    if (!window) GTEST_SKIP() << why;
    input.onFeed.Add([this](const InputEvent& e) { fed.push_back(e); });
    // Opening a window can queue events of its own; left in, they would upset the exact lists the
    // tests compare.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL copies the event into its queue, so a local copy is enough. A result of 0 means an event
  // filter dropped it. A failed assert leaves only this helper, not the calling test.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  std::vector<InputEvent::Kind> Kinds() const {
    std::vector<InputEvent::Kind> k;
    for (const auto& e : fed) k.push_back(e.kind);
    return k;
  }

  std::string why;
  std::unique_ptr<engine::Window> window;
  Input input;
  std::vector<InputEvent> fed;
};

// No event is pushed here: the size reaches the input and Screen all the same.
TEST_F(WindowTest, OpensAnEs3ContextOfTheAskedSize) {
  EXPECT_EQ(window->DrawableSize(), glm::ivec2(480, 800));
  window->PumpEvents(input);
  EXPECT_EQ(input.ScreenSize(), glm::vec2(480, 800));
  EXPECT_EQ(Screen::Width(), 480);
}

TEST_F(WindowTest, MouseKeysAndFocusBecomeInputEvents) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 100;
  e.button.y = 200;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;  // not the primary pointer
  Push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 120;
  e.motion.y = 210;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 120;
  e.button.y = 210;
  Push(e);
  // Escape and the Android back key both become Back; the letter gives no event.
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK, SDLK_a}) {
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
  }
  e = {};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(e);
  e = {};
  e.type = SDL_QUIT;
  Push(e);
  window->PumpEvents(input);
  using K = InputEvent::Kind;
  // Nine SDL events give seven input events: the right button and the letter key are dropped.
  EXPECT_EQ(Kinds(),
            (std::vector<K>{K::PointerDown, K::PointerMove, K::PointerUp, K::Back, K::Back, K::FocusLost, K::Quit}));
  ASSERT_FALSE(fed.empty());
  EXPECT_EQ(fed[0].position, glm::vec2(100, 200));
  // Press and release arrived before the same frame, and both must still show in it.
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_TRUE(input.GetBackDown());
  EXPECT_TRUE(input.QuitRequested());
}

TEST_F(WindowTest, FirstFingerDrivesThePointerOthersAreIgnored) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  Push(e);
  SDL_Event second = e;
  // Same position as the first finger, so only the finger id tells them apart.
  second.tfinger.fingerId = 8;
  Push(second);  // a second finger while the first is down
  second.type = SDL_FINGERUP;
  Push(second);
  e.type = SDL_FINGERUP;
  Push(e);
  window->PumpEvents(input);
  using K = InputEvent::Kind;
  // The second finger lifts first and must not release the pointer.
  ASSERT_EQ(Kinds(), (std::vector<K>{K::PointerDown, K::PointerUp}));
  // Finger coordinates are fractions of the window: 0.5 × 480 = 240 and 0.25 × 800 = 200.
  EXPECT_EQ(fed[0].position, glm::vec2(240, 200));
}

}  // namespace
