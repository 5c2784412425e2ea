/*
 * Gives screens single-call operations on images, labels, durations and the clipboard. Where a
 * result arrives later, from an atlas, a download or a font material, the target is held through a
 * Ref and checked again in the callback, so an object destroyed meanwhile is left out. Sprites
 * come through AtlasCache; network pictures pass through the HTTP client, the image decoder and
 * the texture registry, and their texture ids are remembered per raw image so that they can be
 * replaced.
 */
#include "helpers/assets/PlonqTools.h"

#include <optional>
#include <unordered_map>

#include "helpers/assets/AtlasCache.h"
#include "platform/engine/Context.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Clipboard.h"
#include "platform/render/ImageDecode.h"
#include "platform/render/TextureRegistry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#ifdef PLONQ_HELPERS_WITH_FRAMEWORK
#include "framework/core/Vanta.h"
#endif

namespace Plonq {
namespace {

// A second has 10,000,000 ticks, so a minute is 60 times that; the hour and day constants follow
// by factors of 60 and 24.
constexpr int64_t kTicksPerMinute = 600'000'000;
constexpr int64_t kTicksPerHour = 36'000'000'000;
constexpr int64_t kTicksPerDay = 864'000'000'000;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<platform::Color> ParseHtmlColor(const std::string& hex) {
  const size_t n = hex.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  // The digits are all checked before conversion, so HexValue's -1 can't get into the channel
  // arithmetic below.
  for (char c : hex)
    if (HexValue(c) < 0) return std::nullopt;
  // The fourth channel keeps its 1 when the code has no alpha digits, which makes the colour
  // opaque.
  float ch[4] = {1, 1, 1, 1};
  const bool shortForm = n <= 4;
  const size_t channels = shortForm ? n : n / 2;
  for (size_t i = 0; i < channels; ++i) {
    // Multiplying a short digit by 17 is the same as writing it twice: "f80" gives 255, 136 and 0,
    // just like "ff8800".
    int v = shortForm ? HexValue(hex[i]) * 17 : HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]);
    ch[i] = static_cast<float>(v) / 255.0f;
  }
  return platform::Color{ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace

void PlonqTools::LoadSprite(platform::Image* image, const std::string& atlas, const std::string& name) {
  Load(image, atlas, name, true);
}

void PlonqTools::LoadSprite1(platform::Image* image, const std::string& atlas, const std::string& name) {
  Load(image, atlas, name, false);
}

void PlonqTools::Load(platform::Image* image, const std::string& atlas, const std::string& name,
                      bool resize) {
  AtlasCache* cache = AtlasCache::Current();
  if (!cache) return;
  // The atlas may arrive after this call has returned, so the callback keeps a Ref to the image
  // and its own copy of the name, not the raw pointer and the reference.
  platform::Ref<platform::Image> target(image);
  cache->Get(atlas, [target, name, resize](const AtlasCache::AssetPtr& asset) {
    if (!asset) return;
    platform::Image* img = target.get();
    if (!img) return;
    auto sprite = AtlasCache::FindSprite(*asset, name);
    if (!sprite) {
      img->setSprite("");
      return;
    }
    img->setSprite(sprite->look);
    if (!resize) return;
    if (auto* rt = img->rectTransform()) {
      // The anchors are joined first so that the size delta stands for the full sprite size and is
      // not added to a stretched anchor span.
      rt->setAnchorMax(rt->anchorMin());
      rt->setSizeDelta(sprite->size);
    }
  });
}

void PlonqTools::LoadObjectTemplate(platform::GameObject*, const std::string& atlas) {
#ifdef PLONQ_HELPERS_WITH_FRAMEWORK
  Corlane::Vanta::LoadAsync(atlas);
#else
  platform::Log::Warning("PlonqTools.LoadObjectTemplate: no asset loader for " + atlas);
#endif
}

std::string PlonqTools::ConvertTimeShowStr(int64_t ticks) {
  // Zero and negative durations also end here. In the later branches leftover seconds are cut off,
  // not rounded.
  if (ticks < kTicksPerMinute) return "小于1分钟";
  const int64_t minutes = ticks / kTicksPerMinute;
  if (ticks < kTicksPerHour) return std::to_string(minutes) + "分钟";
  const int64_t hours = ticks / kTicksPerHour;
  if (ticks < kTicksPerDay) return std::to_string(hours) + "小时" + std::to_string(minutes % 60) + "分钟";
  // For 937,800,000,000 ticks, minutes is 1563 and hours is 26, so the parts are 1 day, 26 % 24 =
  // 2 hours and 1563 % 60 = 3 minutes.
  return std::to_string(ticks / kTicksPerDay) + "天" + std::to_string(hours % 24) + "小时" +
         std::to_string(minutes % 60) + "分钟";
}

std::string PlonqTools::WithThousandsComma(const std::string& number) {
  // Only the length decides and the content is not looked at, so a sign counts as a character:
  // "-1234" becomes "-1,234" while "1234" stays as it is.
  if (number.size() < 5 || number.size() > 7) return number;
  return number.substr(0, number.size() - 3) + "," + number.substr(number.size() - 3);
}

void PlonqTools::TextString(platform::Text* game, const std::string& atlas) {
  if (!game) return;
  game->setText(WithThousandsComma(atlas));
}

void PlonqTools::TextString(platform::Text* game, const std::string& atlas, const std::string& color) {
  if (!game) return;
  game->setText("<color=#" + color + ">" + WithThousandsComma(atlas) + "</color>");
}

void PlonqTools::SetColor(platform::Image* color, const std::string& name) {
  if (!color) return;
  auto parsed = ParseHtmlColor(name);
  if (!parsed) {
    platform::Log::Warning("PlonqTools.SetColor: not a colour code: " + name);
    return;
  }
  color->setColor(*parsed);
}

namespace {
// The texture each raw image got from LoadNetImage, so a newer picture frees the older one.
std::unordered_map<int64_t, int>& NetTextures() {
  static std::unordered_map<int64_t, int> m;
  return m;
}
bool IsWebAddress(const std::string& url) {
  return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}
}  // namespace

void PlonqTools::LoadNetImage(platform::RawImage* image, const std::string& url) {
  if (url.empty()) return;
  // Only web addresses: a file or other scheme must not reach the downloader.
  if (!IsWebAddress(url)) {
    platform::Log::Warning("PlonqTools.LoadNetImage: not a web address: " + url);
    return;
  }
  auto* http = platform::Context::Get<platform::HttpClient>();
  if (!http) {
    platform::Log::Warning("PlonqTools.LoadNetImage: no HTTP client");
    return;
  }
  platform::Ref<platform::RawImage> target(image);
  http->Download(url, [target, url](const platform::HttpResponse& reply) {
    platform::RawImage* img = target.get();
    if (!img) return;
    if (!reply.Ok()) {
      platform::Log::Warning("PlonqTools.LoadNetImage: " + url + " failed (" + std::to_string(reply.status) +
                             ")");
      return;
    }
    auto bitmap = platform::DecodeImage(reply.body);
    if (!bitmap) return;
    auto& known = NetTextures();
    auto it = known.find(img->instanceId());
    // The older texture is released only after the new picture has decoded, so a failed download
    // leaves the shown one registered. The map holds only ids registered here; a texture set on
    // the image by other means is not unregistered.
    if (it != known.end()) platform::TextureRegistry::Unregister(it->second);
    const int id = platform::TextureRegistry::Register(bitmap);
    known[img->instanceId()] = id;
    img->textureId = id;
  });
}

void PlonqTools::LoadFontMaterial(platform::Text* text, const std::string& name,
                                  const std::string& parentPath) {
#ifdef PLONQ_HELPERS_WITH_FRAMEWORK
  platform::Ref<platform::Text> target(text);
  Corlane::Vanta::LoadAsync(parentPath + "/" + name, [target](Corlane::Vanta::AssetPtr asset) {
    if (platform::Text* t = target.get()) t->fontMaterial = std::move(asset);
  });
#else
  (void)text;
  // Without the framework the label keeps its current material and only this warning results.
  platform::Log::Warning("PlonqTools.LoadFontMaterial: no asset loader for " + parentPath + "/" + name);
#endif
}

void PlonqTools::CopyText2Clipboard(const std::string& text) { platform::Clipboard::SetText(text); }

}  // namespace Plonq
