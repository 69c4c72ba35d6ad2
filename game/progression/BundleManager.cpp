#include "game/progression/BundleManager.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Resources.h"

namespace {

// The file a bundle address names.
std::filesystem::path PathOfUrl(const std::string& url) {
  const std::string_view prefix = BundleManager::FilePrefix;
  if (url.starts_with(prefix)) return "/" + url.substr(prefix.size());
  return url;
}

}  // namespace

std::string BundleManager::GetLocalPathRoot() {
  return engine::Paths::DataDir().string() + "/ResData";
}

std::string BundleManager::GetDataLocalUrl(std::string_view folderPath, std::string_view fileName) {
  std::string folder(folderPath);
  if (folder.ends_with('/')) folder.pop_back();
  std::string local;
  local.reserve(512);
  local.append(GetLocalPathRoot()).append(folder).append(Separator).append(fileName);
  std::error_code ec;
  if (std::filesystem::exists(local, ec)) {
    // A file address: the prefix already holds the root's slash.
    return FilePrefix + (local.starts_with('/') ? local.substr(1) : local);
  }
  // The packaged copy, from the game's data folders.
  const std::string relative =
      (folder.starts_with('/') ? folder.substr(1) : folder) + Separator + std::string(fileName);
  return engine::Resources::AssetPath(relative).string();
}

engine::Coroutine BundleManager::LoadData(OnLoadDataFinishedDelegate onFinished) {
  mWaittingLoadDataFlag = false;
  if (mLoadingDataBundleFlag) {
    mWaittingLoadDataFlag = true;
    co_return;
  }
  mLoadingDataBundleFlag = true;
  // If the routine is stopped before the load completes (its component destroyed), the flags
  // are cleared anyway, so a later load is not refused for ever.
  struct ClearFlags {
    ~ClearFlags() { mLoadingDataBundleFlag = mWaittingLoadDataFlag = false; }
  } clearFlags;
  const std::string url = GetDataLocalUrl(DataRootPath, DataFileName);
  co_await engine::WaitForNextFrame();
  std::shared_ptr<DataBundle> bundle = DataBundle::Open(PathOfUrl(url));
  mLoadingDataBundleFlag = mWaittingLoadDataFlag = false;
  if (bundle) {
    mDataBundle = bundle;
    if (onFinished) onFinished();
  } else {
    engine::Log::Warn("no data LoadModelFromList");
  }
}

std::shared_ptr<const TextAsset> BundleManager::LoadTable(std::string_view fileName) {
  if (!mDataBundle) {
    engine::Log::Warn("mDataBundle == null :: " + std::string(fileName));
    return nullptr;
  }
  return mDataBundle->LoadAsset(fileName);
}

bool BundleManager::UnloadBundle(const std::shared_ptr<DataBundle>& curBundle, bool flag) {
  if (!IsCanUnloadBundle) return false;
  if (curBundle) curBundle->Unload(flag);
  return true;
}

void BundleManager::UnloadDataBundle() {
  if (mDataBundle) mDataBundle->Unload(true);
  mDataBundle = nullptr;
}
