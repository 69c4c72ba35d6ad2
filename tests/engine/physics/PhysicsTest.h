/*
 * Gives the physics tests a common base: a component that writes down the callbacks it receives,
 * and a fixture that builds simple objects and advances time. A test places boxes and balls, calls
 * Steps to run the simulation, then reads poses, velocities or the log. Boxes come without a body
 * and balls come with one, so a box acts as scenery until a test adds a Rigidbody to it.
 */
#pragma once
#include <string>
#include <vector>

#include "RuntimeTest.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

// Records every physics callback its object receives, in order.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string kind;   // "enter", "stay", "exit", "trigger enter", ...
    std::string other;  // the other collider's object
    std::vector<engine::ContactPoint> contacts;
  };
  std::vector<Entry> entries;
  std::function<void(const std::string&, engine::Collider*)> onEvent;

  int Count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind;
    return n;
  }
  // Collapses runs of the same kind, so enter, stay, stay, exit gives enter, stay, exit however
  // many steps the contact lasted.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& e : entries)
      if (out.empty() || out.back() != e.kind) out.push_back(e.kind);
    return out;
  }

  void OnCollisionEnter(const engine::Collision& c) override { Add("enter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Add("stay", c); }
  void OnCollisionExit(const engine::Collision& c) override { Add("exit", c); }
  void OnTriggerEnter(engine::Collider& c) override { AddTrigger("trigger enter", c); }
  void OnTriggerStay(engine::Collider& c) override { AddTrigger("trigger stay", c); }
  void OnTriggerExit(engine::Collider& c) override { AddTrigger("trigger exit", c); }

 private:
  void Add(const std::string& kind, const engine::Collision& c) {
    // The name and contact points are copied, so the entry stays readable after the callback
    // returns. It is stored before onEvent runs, so a handler already finds it at the back of
    // entries.
    entries.push_back({kind, c.gameObject->Name(), {c.contacts.begin(), c.contacts.end()}});
    if (onEvent) onEvent(kind, c.collider);
  }
  void AddTrigger(const std::string& kind, engine::Collider& c) {
    entries.push_back({kind, c.gameObject().Name(), {}});
    if (onEvent) onEvent(kind, &c);
  }
};

class PhysicsTest : public RuntimeTest {
 protected:
  // One fixed step of 0.02 s per frame.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) FrameOf(0.02f);
  }

  engine::GameObject* Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, int layer = 0) {
    auto* object = engine::GameObject::Create(name);
    object->SetLayer(layer);
    object->transform().SetPosition(position);
    object->AddComponent<engine::BoxCollider>()->SetSize(size);
    return object;
  }

  // A floor whose top face is at y = top.
  engine::GameObject* Floor(float top = 0.0f, engine::Vec3 center = engine::Vec3(0.0f)) {
    // The box is 1 m thick, so its centre lies 0.5 below the top face: top = 2 puts it at 1.5.
    return Box("Floor", engine::Vec3(center.x, top - 0.5f, center.z), engine::Vec3(200.0f, 1.0f, 200.0f));
  }

  // Adds the body last, once the pose, layer and collider are in place, and returns it because
  // tests mostly steer the ball through its Rigidbody.
  engine::Rigidbody* Ball(const std::string& name, engine::Vec3 position, float radius = 0.5f, int layer = 0) {
    auto* object = engine::GameObject::Create(name);
    object->SetLayer(layer);
    object->transform().SetPosition(position);
    object->AddComponent<engine::SphereCollider>()->SetRadius(radius);
    return object->AddComponent<engine::Rigidbody>();
  }
};
