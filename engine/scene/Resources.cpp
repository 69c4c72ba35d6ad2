/*
 * Keeps templates and lazily made assets in maps by path, and finds asset files through
 * DataFolders. The maps and the root live in the runtime's state, so each world has its own
 * registrations. Loading looks the path up, then builds the template or calls the asset's factory
 * the first time.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/scene/DataFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/RuntimeState.h"

namespace engine {
namespace {

struct AssetSlot {
  std::function<std::any()> factory;
  std::any value;
  bool made = false;
};

// One runtime's templates, shared assets (made in that runtime, changed by its world) and asset
// folder.
struct ResourcesState {
  std::map<std::string, Template, std::less<>> templates;
  std::map<std::string, AssetSlot, std::less<>> assets;
  std::filesystem::path root;  // empty: the program's data folders
};

std::map<std::string, Template, std::less<>>& Templates() {
  return RuntimeState<ResourcesState>().templates;
}

std::map<std::string, AssetSlot, std::less<>>& Assets() {
  return RuntimeState<ResourcesState>().assets;
}

std::filesystem::path& Root() {
  return RuntimeState<ResourcesState>().root;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, Builder build) {
  // Copies the path, because the next line moves it into the key. Registering a path again
  // replaces its template.
  Template t{path, std::move(build)};
  Templates()[std::move(path)] = std::move(t);
}

const Template* Resources::FindTemplate(std::string_view path) {
  auto it = Templates().find(path);
  return it == Templates().end() ? nullptr : &it->second;
}

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent) {
  const Template* t = FindTemplate(path);
  return t ? engine::Instantiate(*t, parent) : nullptr;
}

void Resources::RegisterAssetFactory(std::string path, std::function<std::any()> factory) {
  // Registering a path again drops the value already made, so the next load calls the new factory.
  Assets()[std::move(path)] = AssetSlot{std::move(factory), {}, false};
}

std::any* Resources::LoadAsset(std::string_view path) {
  auto it = Assets().find(path);
  if (it == Assets().end()) return nullptr;
  AssetSlot& slot = it->second;
  if (!slot.made) {
    // The flag is set only after the factory returns: one that throws is called again on the next
    // load, while a null result is kept.
    slot.value = slot.factory();
    slot.made = true;
  }
  return &slot.value;
}

std::filesystem::path Resources::AssetRoot() {
  return Root();
}
void Resources::SetAssetRoot(std::filesystem::path root) {
  Root() = std::move(root);
  if (Root().empty())
    DataFolders::Set({});
  else
    DataFolders::Set({{Root(), "asset root"}});
}

std::filesystem::path Resources::AssetPath(std::string_view relative) {
  if (auto found = DataFolders::Find(relative)) return *found;
  const auto& folders = DataFolders::List();
  return folders.empty() ? std::filesystem::path(relative) : folders.front().path / relative;
}

std::optional<std::filesystem::path> Resources::FindText(std::string_view path) {
  // Folder order outranks the extension: a bare Data/X in the first folder wins over Data/X.txt in
  // the second.
  for (const DataFolder& folder : DataFolders::List())
    for (const char* ext : {".txt", ""})
      if (auto file = DataFolders::FindIn(folder, std::string(path) + ext)) return file;
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  const auto file = FindText(path);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file gives an empty string, not nullopt.
  text << in.rdbuf();
  return text.str();
}

GameObject* Instantiate(const Template& source, GameObject* parent) {
  if (!source.build) return nullptr;
  BuildScope scope;
  return source.build(parent);
}

GameObject* Instantiate(const Template& source, Vec3 position, const Quat& rotation, GameObject* parent) {
  if (!source.build) return nullptr;
  BuildScope scope;
  GameObject* root = source.build(parent);
  // The pose is set before the scope closes, so Awake and OnEnable already see it.
  if (root) root->transform().SetPositionAndRotation(position, rotation);
  return root;
}

}  // namespace engine
