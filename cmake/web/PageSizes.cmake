# cmake -DIN=page.js -DOUT=... -DWASM=longshot.wasm -DDATA=longshot.data -P PageSizes.cmake: copies
# the page's script with the module's and the data's sizes written in, for its loading bar.
file(SIZE "${WASM}" LONGSHOT_WASM_BYTES)
file(SIZE "${DATA}" LONGSHOT_DATA_BYTES)
configure_file("${IN}" "${OUT}" @ONLY)
