#pragma once
#include <string_view>

namespace engine::glsl {

// The text of one of engine/render/shaders/*.glsl by its file name ("mesh_vertex.glsl"), compiled
// into the engine at build time (cmake/EmbedText.cmake); empty for a name it does not know.
std::string_view EmbeddedSource(std::string_view fileName);

}  // namespace engine::glsl
