#pragma once
#include <array>

namespace engine {
class GameObject;
}

namespace content {

// The course of the game scene under `world`: the start hill, the road builder with its ten road
// pieces (three at low quality), side walls and clouds, the pick-up spawner and the record flag;
// the sky material and the car layers. Returns the road builder's object.
engine::GameObject* BuildCourse(engine::GameObject* world);

// The road pieces' lengths: the first three make 751.82 m, all ten 2444.5 m.
inline constexpr std::array<float, 10> kRoadPieceLengths = {240.0f,  255.91f, 255.91f, 241.81f, 241.81f,
                                                            241.81f, 241.81f, 241.81f, 241.81f, 241.82f};
// Where the first piece starts (the hill stands over it).
inline constexpr float kRoadStartZ = -60.0f;
// Ground spawn points on each piece.
inline constexpr int kSpawnPointsPerPiece = 24;

}  // namespace content
