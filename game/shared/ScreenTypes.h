#pragma once

// The screen manager's current screen-type set, for the shared helpers that combine flags with it.
// Provided by UIManager. Without a provider the set reads as empty (0).
class ScreenTypes {
 public:
  virtual ~ScreenTypes() = default;

  virtual int CurUIType() const = 0;
};
