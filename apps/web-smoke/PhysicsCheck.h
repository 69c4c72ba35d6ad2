#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

namespace web_smoke {

// A Bullet world with a ground plane and a ball dropped on it, stepped at the game's fixed step.
class PhysicsCheck {
 public:
  PhysicsCheck();
  ~PhysicsCheck();

  // Advances the world by one fixed step of 0.02 s.
  void Step();
  // True once the ball rests on the ground (within a centimetre of its radius above it).
  bool BallAtRest() const;
  // The ball's height, its speed and the steps taken.
  std::string Describe() const;
  int steps() const { return steps_; }

 private:
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btStaticPlaneShape groundShape_{btVector3(0, 1, 0), 0};
  btSphereShape ballShape_{0.5};
  std::unique_ptr<btRigidBody> ground_;
  std::unique_ptr<btRigidBody> ball_;
  std::unique_ptr<btDefaultMotionState> ballMotion_;
  int steps_ = 0;
};

}  // namespace web_smoke
