// The one translation unit that compiles stb_vorbis, the OGG Vorbis decoder AudioClip uses.
#include <stb_vorbis.h>
