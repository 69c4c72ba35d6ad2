/* A page starts no programs: emscripten's libc has no posix_spawnp, which the desktop host calls
 * to show a notification with notify-send. The browser's host never asks it to (it shows the
 * reminder over the game); should anything else, it hears what any system without the service
 * would say. */
#include <errno.h>
#include <spawn.h>

int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const envp[]) {
  (void)pid, (void)file, (void)actions, (void)attributes, (void)argv, (void)envp;
  return ENOSYS;
}
