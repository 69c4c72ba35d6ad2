/*
 * A test component whose hook overrides append tagged entries to a log owned by the test, so that
 * the order of calls, even across several components, can be compared as one list of strings.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Writes every lifecycle hook it receives to a shared log as "<tag>.<Hook>".
class Recorder : public engine::Component {
 public:
  // The log is borrowed and written without a null check, so it must outlive the component,
  // OnDestroy included.
  explicit Recorder(std::vector<std::string>* log, std::string tag = "r") : log_(log), tag_(std::move(tag)) {}
  // Set to false to keep the three per-frame hooks out of the log.
  bool recordFrames = true;

 protected:
  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void FixedUpdate() override {
    if (recordFrames) Write("FixedUpdate");
  }
  void Update() override {
    if (recordFrames) Write("Update");
  }
  void LateUpdate() override {
    if (recordFrames) Write("LateUpdate");
  }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }

 private:
  void Write(const char* hook) { log_->push_back(tag_ + "." + hook); }
  std::vector<std::string>* log_;
  std::string tag_;
};
