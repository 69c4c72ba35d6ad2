/*
 * Keeps the clock pointer valid by falling back to a default state on null.
 */
#include "engine/core/Time.h"

namespace engine {
namespace {
TimeState defaultState;
}

TimeState* Time::state_ = &defaultState;

void Time::Bind(TimeState* state) {
  state_ = state ? state : &defaultState;
}

}  // namespace engine
