# Sourced by the web scripts: puts Debian's emscripten in working order on this machine.
#
# Debian's emscripten runs its JavaScript tools with the machine's node. The Node.js that Debian
# ships looks for modules in /usr/share/nodejs, where node-acorn lives; another build of Node.js
# (such as one from a vendor repository) does not, so the path is given here.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# Where the wasm libraries are kept between builds, outside any clone.
LONGSHOT_WEB_CACHE=${LONGSHOT_WEB_CACHE:-${XDG_CACHE_HOME:-~/.cache}/longshot-web}

web_require_emscripten() {
  if ! command -v emcc >/dev/null || ! command -v emcmake >/dev/null; then
    echo "web: emscripten is not installed (run scripts/deps --web)" >&2
    exit 1
  fi
}
