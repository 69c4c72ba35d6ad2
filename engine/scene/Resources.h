#pragma once
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// An object template: a function that builds an object tree, as a prefab file would hold it.
struct Template {
  std::string path;
  std::function<GameObject*(GameObject* parent)> build;
};

// Resources by path: object templates ("Prefabs/Balls/Ball_3"), shared assets such as materials
// ("Items/Balloutline"), and text files under the asset folder ("Data/BallData").
class Resources {
 public:
  using Builder = std::function<GameObject*(GameObject* parent)>;

  static void RegisterTemplate(std::string path, Builder build);
  static const Template* FindTemplate(std::string_view path);
  // Builds the template under `parent`; nullptr when there is no template of that path.
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

  // Shared assets, made on first load and kept.
  template <class T>
  static void RegisterAsset(std::string path, std::function<std::shared_ptr<T>()> factory) {
    RegisterAssetFactory(std::move(path), [factory]() { return std::any(factory()); });
  }
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    std::any* value = LoadAsset(path);
    if (!value) return nullptr;
    auto* typed = std::any_cast<std::shared_ptr<T>>(value);
    return typed ? *typed : nullptr;
  }

  // Folder of the asset files (default: LONGSHOT_ASSETS, else the source tree's assets/).
  static std::filesystem::path AssetRoot();
  static void SetAssetRoot(std::filesystem::path root);
  // Text of "Data/BallData" read from <root>/Data/BallData.txt (or the exact file name).
  static std::optional<std::string> LoadText(std::string_view path);

 private:
  static void RegisterAssetFactory(std::string path, std::function<std::any()> factory);
  static std::any* LoadAsset(std::string_view path);
};

// Builds a template, with its Awake and OnEnable hooks after the whole tree is wired.
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& source, Vec3 position, const Quat& rotation, GameObject* parent = nullptr);

}  // namespace engine
