#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/scene/RuntimeState.h"
#include "game/progression/DataBundle.h"

// Serves tables from a data bundle in the application's storage ("<data folder>/ResData/Bundle/
// Data/Data.bundle"), falling back to the packaged assets folder. The game never starts the load,
// so DataBundle() stays empty unless some caller runs LoadData.
class BundleManager {
 public:
  static constexpr const char* BundleRoot = "/Bundle";
  static constexpr const char* DataRootPath = "/Bundle/Data";
  static constexpr const char* DataFileName = "Data.bundle";
  static constexpr const char* Separator = "/";
  static constexpr const char* FilePrefix = "file:///";
  // The values of the static fields, one set per runtime.
  struct Statics {
    bool IsCanUnloadBundle = true;
    bool mLoadingDataBundleFlag = false;
    bool mWaittingLoadDataFlag = false;
    std::shared_ptr<DataBundle> mDataBundle;
  };
  // Clear to keep bundles loaded (UnloadBundle then refuses).
  static inline engine::RuntimeField<&Statics::IsCanUnloadBundle> IsCanUnloadBundle;

  using OnLoadDataFinishedDelegate = std::function<void()>;

  // The storage root of downloaded data: the persistent data folder + "/ResData".
  static std::string GetLocalPathRoot();
  // "file:///" + the stored file when it exists in storage, else the file of the same name under
  // the packaged assets folder (no prefix). A trailing "/" of folderPath is dropped.
  static std::string GetDataLocalUrl(std::string_view folderPath, std::string_view fileName);
  // A routine loading the data bundle (run it with Component::StartCoroutine). While a load is
  // under way a second call only marks itself waiting and its onFinished is never called.
  static engine::Coroutine LoadData(OnLoadDataFinishedDelegate onFinished);
  static bool IsLoadingDataBundle() { return mLoadingDataBundleFlag; }
  static bool IsWaitingLoadData() { return mWaittingLoadDataFlag; }

  static std::shared_ptr<DataBundle> GetDataBundle() { return mDataBundle.Get(); }
  // The bundle's asset of that name; without a bundle logs "mDataBundle == null :: " + name.
  static std::shared_ptr<const TextAsset> LoadTable(std::string_view fileName);
  // False when unloading is not allowed; else unloads curBundle if there is one (flag: also its
  // loaded assets) and returns true.
  static bool UnloadBundle(const std::shared_ptr<DataBundle>& curBundle, bool flag);
  // Unloads the data bundle with its assets and forgets it.
  static void UnloadDataBundle();

 private:
  static inline engine::RuntimeField<&Statics::mLoadingDataBundleFlag> mLoadingDataBundleFlag;
  static inline engine::RuntimeField<&Statics::mWaittingLoadDataFlag> mWaittingLoadDataFlag;
  static inline engine::RuntimeField<&Statics::mDataBundle> mDataBundle;
};
