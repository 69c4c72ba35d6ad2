/*
 * Drops a ball of radius 0.5 from a height of 10 onto a fixed plane at y = 0 and tells when it has
 * settled. The world keeps plain pointers to bodies that the unique_ptrs own, so the destructor
 * takes them out first.
 */
#include "PhysicsCheck.h"

#include <cmath>
#include <cstdio>

namespace web_smoke {

PhysicsCheck::PhysicsCheck() {
  world_.setGravity(btVector3(0, -9.81, 0));
  // Bullet treats a mass of 0 as a body that never moves.
  ground_ = std::make_unique<btRigidBody>(0.0, nullptr, &groundShape_);
  ground_->setRestitution(0.5);
  world_.addRigidBody(ground_.get());

  btVector3 inertia;
  ballShape_.calculateLocalInertia(1.0, inertia);
  btTransform start;
  start.setIdentity();
  start.setOrigin(btVector3(0, 10, 0));
  ballMotion_ = std::make_unique<btDefaultMotionState>(start);
  ball_ = std::make_unique<btRigidBody>(1.0, ballMotion_.get(), &ballShape_, inertia);
  ball_->setRestitution(0.5);
  world_.addRigidBody(ball_.get());
}

PhysicsCheck::~PhysicsCheck() {
  world_.removeRigidBody(ball_.get());
  world_.removeRigidBody(ground_.get());
}

void PhysicsCheck::Step() {
  world_.stepSimulation(0.02, 1, 0.02);
  ++steps_;
}

bool PhysicsCheck::BallAtRest() const {
  const btScalar height = ball_->getCenterOfMassPosition().y();
  // The speed test rules out a ball merely passing this height in a bounce.
  return std::abs(height - 0.5) < 0.01 && ball_->getLinearVelocity().length() < 0.05;
}

std::string PhysicsCheck::Describe() const {
  char text[160];
  std::snprintf(text, sizeof(text), "height=%.3f speed=%.3f steps=%d scalar=%zu-byte",
                ball_->getCenterOfMassPosition().y(), ball_->getLinearVelocity().length(), steps_, sizeof(btScalar));
  return text;
}

}  // namespace web_smoke
