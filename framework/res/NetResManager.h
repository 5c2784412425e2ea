#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/ManagerBase.h"
#include "framework/utils/JsonFields.h"
#include "platform/tasks/Task.h"

namespace Corlane::Res {

// An image fetched from an address: the bytes as they came (a PNG stays a PNG, alpha and all).
struct NetTexture {
  std::string url;
  std::string bytes;
  enum class Format { Png, Jpeg, Gif, Bmp, Webp } format = Format::Png;
  // The format of image bytes by their signature; none for anything else.
  static std::optional<Format> Sniff(const std::string& bytes);
};

// A downloaded asset pack. Packs are data only: a JSON object of named entries, nothing runs.
struct NetAssetPack {
  JsonFields::Json entries;
  bool Has(const std::string& name) const { return entries.contains(name); }
  // Null JSON for a missing entry.
  JsonFields::Json Get(const std::string& name) const;
  // Null when the bytes are not a JSON object.
  static std::shared_ptr<NetAssetPack> FromBytes(const std::string& bytes);
};

// Fetches images and asset packs from web addresses ("http(s)://", and "file://" for local files)
// and can keep a copy of each in the data folder, so that a later load of the address reads the copy.
// The copies sit in "NetResources" ("/Textures", "/AssetPack"), listed in "/catlog.json".
class NetResManager : public ManagerBase<NetResManager> {
 public:
  using TexturePtr = std::shared_ptr<const NetTexture>;
  using PackPtr = std::shared_ptr<const NetAssetPack>;
  struct CacheFile {
    std::vector<std::string> files;
    void Fields(JsonFields& f) { f("files", files); }
  };

  void Initialize() override {}

  // The image at the address; null on failure (logged). With `cache` a listed copy is read instead of
  // the network, and a download is kept; a listed copy whose file has gone is downloaded again.
  platform::Task<TexturePtr> LoadTexture(std::string url, bool cache = false);
  // The cached pack of the address, or null; never downloads.
  PackPtr LoadAssetPack(const std::string& url);
  // The cached pack, else a download that is kept.
  platform::Task<PackPtr> LoadAssetPackAsync(std::string url);
  // `onProgress` hears the progress (0 to 1) every frame while the download runs, and the final one last.
  platform::Task<PackPtr> DownloadAssetPack(std::string url, std::function<void(float)> onProgress = nullptr,
                                            bool cache = true);
  // Whether the catalogue lists the address (the file is not looked at). The catalogue is read on
  // the first check; one that cannot be read counts as empty.
  bool CheckHasCache(const std::string& url);

  std::string CacheRootPath() const;
  std::string CacheTextureDirectoryPath() const { return CacheRootPath() + "/Textures"; }
  std::string CachePackDirectoryPath() const { return CacheRootPath() + "/AssetPack"; }
  std::string CatlogPath() const { return CacheRootPath() + "/catlog.json"; }

  // The 32-digit MD5 of the address, then "." and the letters and digits of what follows its last "."
  // (the bare digest when that is nothing), so no address can name a path.
  static std::string GetMd5HashFileName(const std::string& url);

 private:
  NetResManager();
  template <class>
  friend struct Corlane::ManagerConstructor;

  platform::Task<TexturePtr> LoadTextureFromCache(std::string url);
  platform::Task<TexturePtr> LoadTexutureFromPath(std::string path);
  void SaveTextureToCache(const std::string& url, const NetTexture& texture);
  void SaveAssetPackToCache(const std::string& url, const std::string& bytes);
  void SaveToCache(const std::string& folder, const std::string& url, const std::string& bytes);
  std::string GetCacheTexurePath(const std::string& url) const;
  std::string GetCacheAssetPackPath(const std::string& url) const;

  std::unique_ptr<CacheFile> _cacheFile;
};

}  // namespace Corlane::Res
