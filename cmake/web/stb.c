/* The stb implementations the engine links, which the desktop build takes from Debian's libstb:
 * images (read and written) and TrueType fonts. stb_vorbis compiles in engine/audio itself. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
