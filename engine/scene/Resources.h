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

  // Asset files are looked up in the data folders (DataFolders). SetAssetRoot makes one folder the
  // only place (tests, tools); an empty path goes back to the data folders. AssetRoot is the folder
  // so set, empty when the data folders are used.
  static std::filesystem::path AssetRoot();
  static void SetAssetRoot(std::filesystem::path root);
  // The asset file `relative` ("Bundle/Data/Data.bundle"): where it is found, else where the first
  // data folder would hold it.
  static std::filesystem::path AssetPath(std::string_view relative);
  // The file of text asset "Data/BallData": Data/BallData.txt (or the exact name) in the first
  // data folder that holds it.
  static std::optional<std::filesystem::path> FindText(std::string_view path);
  // Text of "Data/BallData", from the file FindText names.
  static std::optional<std::string> LoadText(std::string_view path);

 private:
  static void RegisterAssetFactory(std::string path, std::function<std::any()> factory);
  static std::any* LoadAsset(std::string_view path);
};

// Builds a template, with its Awake and OnEnable hooks after the whole tree is wired.
GameObject* Instantiate(const Template& source, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& source, Vec3 position, const Quat& rotation, GameObject* parent = nullptr);

}  // namespace engine
