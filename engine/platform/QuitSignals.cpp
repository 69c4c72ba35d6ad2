/*
 * Turns quit signals into a number the program polls: the handler stores it and Received returns
 * it.
 */
#include "engine/platform/QuitSignals.h"

#include <csignal>
#include <initializer_list>

namespace engine {
namespace {

// A type that a signal handler may write while other code reads it.
volatile std::sig_atomic_t received = 0;

void OnSignal(int signal) {
  received = signal;
  // The next one of this kind takes its default course.
  std::signal(signal, SIG_DFL);
}

}  // namespace

void QuitSignals::Install() {
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls such as read resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int QuitSignals::Received() {
  return received;
}

const char* QuitSignals::Name(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
  }
}

}  // namespace engine
