# Shared by the install tests: a scripted kick and its landing, and running a command with the
# build and source folders hidden.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# kick BINARY DIR NAME [ARGS...]: plays one kick headless (seed 7) with a fresh profile in
# DIR/NAME-profile, events in DIR/NAME.jsonl; prints the landing event.
kick() {
  local binary=$1 dir=$2 name=$3
  shift 3
  printf 'until state Normal timeout 10\nwait 2\ntap\nuntil land timeout 90\nwait 0.5\n' >"$dir/kick.txt"
  rm -rf "$dir/$name-profile"
  "$@" "$binary" --headless --profile "$dir/$name-profile" --seed 7 --script "$dir/kick.txt" \
    --events "$dir/$name.jsonl" >"$dir/$name.out" 2>"$dir/$name.err" ||
    fail "$name: the kick exited with $? ($(cat "$dir/$name.err"))"
  # Every table found: no "not found file" or "error datafile" in the log.
  if grep -E '"kind":"log".*"(not found file|error datafile|ui atlas)' "$dir/$name.jsonl" >&2; then
    fail "$name: the run played without some of its data"
  fi
  grep '"kind":"land"' "$dir/$name.jsonl" | head -n 1
}

# hidden_trees BUILD SOURCE: sets `hide` to a command prefix that runs a command in a private
# mount namespace where the build and the source folders are empty, leaving them untouched for
# every other process (tests run side by side). Returns 1 when this machine allows neither a
# mount namespace (root) nor a user namespace to make one in.
hidden_trees() {
  local build=$1 source=$2
  hide=()
  local mode
  for mode in "-m" "-rm"; do
    if unshare $mode true 2>/dev/null; then
      hide=(unshare "$mode" bash -c 'mount -t tmpfs tmpfs "$1" && mount -t tmpfs tmpfs "$2" &&
        test ! -e "$1/CMakeCache.txt" && test ! -e "$2/CMakeLists.txt" && shift 2 && exec "$@"' hide "$build" "$source")
      return 0
    fi
  done
  return 1
}
