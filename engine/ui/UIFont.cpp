/*
 * Holds one default font for the whole process behind a mutex; callers get a shared reference, so
 * replacing the default leaves theirs valid.
 */
#include "engine/ui/UIFont.h"

#include <mutex>

namespace engine::ui {

namespace {
std::mutex fontMutex;
std::shared_ptr<UIFont> defaultFont;
}  // namespace

std::shared_ptr<UIFont> UIFont::Default() {
  std::lock_guard lock(fontMutex);
  return defaultFont;
}

void UIFont::SetDefault(std::shared_ptr<UIFont> font) {
  std::lock_guard lock(fontMutex);
  defaultFont = std::move(font);
}

}  // namespace engine::ui
