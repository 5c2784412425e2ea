/*
 * Loads named sprite looks from JSON and answers lookups by name. LoadFile reads the text and
 * hands it to LoadJson, which runs a LookParser over each entry and replaces the whole table only
 * once the document has proved to be an object. Errors are contained at two levels: a bad document
 * leaves the table alone, and a bad field warns and leaves that field's default. Instance loads
 * the default file on first use, and loaded_ records the attempt rather than its success.
 */
#include "platform/render/LookTable.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {
using nlohmann::json;

// Straight from a look file: a wrong field names the look and the key.
class LookParser {
 public:
  explicit LookParser(std::string origin) : origin_(std::move(origin)) {}

  Look Parse(const std::string& name, const json& j) {
    Look look;
    name_ = name;
    Fill(look, j);
    return look;
  }
  int warnings() const { return warnings_; }

 private:
  // name_ is set once per look by Parse, so a warning from inside a layer carries the name of the
  // outer look.
  void Warn(const std::string& key, const std::string& what) {
    ++warnings_;
    Log::Warning(origin_ + ": look '" + name_ + "' field '" + key + "' " + what);
  }

  // Leaves out untouched on failure. Callers use the result to decide whether a gradient or
  // outline is switched on at all.
  bool ParseColor(const json& j, const std::string& key, Color& out) {
    if (!j.is_string()) {
      Warn(key, "is not a colour string");
      return false;
    }
    const std::string s = j.get<std::string>();
    bool ok = s.size() == 7 || s.size() == 9;
    ok = ok && s[0] == '#';
    // The cast matters: isxdigit is undefined for negative char values, which non-ASCII bytes can
    // produce.
    for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!ok) {
      Warn(key, "is not #RRGGBB or #RRGGBBAA: \"" + s + "\"");
      return false;
    }
    out = Color::FromHex(s.c_str());
    return true;
  }

  void Number(const json& j, const char* key, float& out, float lo, float hi) {
    if (!j.contains(key)) return;
    const json& v = j[key];
    if (!v.is_number()) return Warn(key, "is not a number");
    float f = v.get<float>();
    // The negated form also rejects NaN, which fails both comparisons; out then keeps its default.
    if (!(f >= lo && f <= hi)) return Warn(key, "is out of range");
    out = f;
  }

  // Accepts one number for both axes or an [x, y] pair, so 0.5 means {0.5, 0.5}. True only when
  // out was written.
  bool Vec(const json& j, const char* key, Vec2& out, float lo, float hi) {
    if (!j.contains(key)) return false;
    const json& v = j[key];
    if (v.is_number()) {
      float f = v.get<float>();
      // Warn returns nothing, so the comma operator supplies the false.
      if (!(f >= lo && f <= hi)) return Warn(key, "is out of range"), false;
      out = {f, f};
      return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return Warn(key, "is not a number or [x, y]"), false;
    Vec2 r{v[0].get<float>(), v[1].get<float>()};
    if (!(r.x >= lo && r.x <= hi && r.y >= lo && r.y <= hi)) return Warn(key, "is out of range"), false;
    out = r;
    return true;
  }

  // Fills one look from a JSON object and calls itself for layers. Keys it doesn't know are
  // ignored without a warning.
  void Fill(Look& look, const json& j) {
    if (j.contains("shape")) {
      static const std::map<std::string, Look::Shape> shapes = {
          {"rect", Look::Shape::Rect},       {"roundrect", Look::Shape::RoundRect},
          {"circle", Look::Shape::Circle},   {"ellipse", Look::Shape::Ellipse},
          {"ring", Look::Shape::Ring},       {"triangle", Look::Shape::Triangle},
          {"diamond", Look::Shape::Diamond}, {"star", Look::Shape::Star}};
      auto it = j["shape"].is_string() ? shapes.find(j["shape"].get<std::string>()) : shapes.end();
      if (it == shapes.end())
        Warn("shape", "is not one of rect, roundrect, circle, ellipse, ring, triangle, diamond, star");
      else
        look.shape = it->second;
    }
    if (j.contains("color")) ParseColor(j["color"], "color", look.color);
    if (j.contains("gradient")) {
      const json& g = j["gradient"];
      if (g.is_array() && g.size() == 2) {
        // Both colours must parse. If the first fails the second isn't looked at, and the look
        // falls back to its flat colour.
        look.gradient = ParseColor(g[0], "gradient", look.gradientTop) &&
                        ParseColor(g[1], "gradient", look.gradientBottom);
      } else {
        Warn("gradient", "is not [top, bottom]");
      }
    }
    // Only a valid colour turns the outline on; an outlineWidth by itself draws nothing.
    if (j.contains("outline")) look.outline = ParseColor(j["outline"], "outline", look.outlineColor);
    Number(j, "outlineWidth", look.outlineWidth, 0, 0.5f);
    Number(j, "radius", look.radius, 0, 0.5f);
    Number(j, "thickness", look.thickness, 0.01f, 1);
    // Goes through a float so that Number can check the range; the cast back drops fractions, so
    // 5.7 becomes 5.
    float points = static_cast<float>(look.points);
    Number(j, "points", points, 3, 32);
    look.points = static_cast<int>(points);
    Number(j, "innerRatio", look.innerRatio, 0.05f, 1);
    Number(j, "rotation", look.rotation, -360, 360);
    Number(j, "shine", look.shine, 0, 1);
    if (j.contains("label")) {
      if (j["label"].is_string())
        look.label = j["label"].get<std::string>();
      else
        Warn("label", "is not a string");
    }
    if (j.contains("labelColor")) ParseColor(j["labelColor"], "labelColor", look.labelColor);
    if (j.contains("labelBold")) {
      if (j["labelBold"].is_boolean())
        look.labelBold = j["labelBold"].get<bool>();
      else
        Warn("labelBold", "is not true or false");
    }
    Number(j, "labelSize", look.labelSize, 0.05f, 1.5f);
    if (j.contains("labelOutline"))
      look.labelOutline = ParseColor(j["labelOutline"], "labelOutline", look.labelOutlineColor);
    Vec(j, "nativeSize", look.nativeSize, 1, 4096);
    if (j.contains("layers")) {
      const json& layers = j["layers"];
      // Returning early loses nothing, since layers are the last field read.
      if (!layers.is_array()) return Warn("layers", "is not an array");
      for (const json& lj : layers) {
        if (!lj.is_object()) {
          Warn("layers", "holds something that is not an object");
          continue;
        }
        Look::Layer layer;
        Fill(layer.look, lj);
        // Nested layers have been parsed by now, so their bad fields still warn before they are
        // dropped.
        layer.look.layers.clear();  // one level is all a flat look needs
        Vec(lj, "scale", layer.scale, 0, 4);
        Vec(lj, "offset", layer.offset, -2, 2);
        look.layers.push_back(std::move(layer));
      }
    }
  }

  std::string origin_;
  std::string name_;
  int warnings_ = 0;
};
}  // namespace

LookTable& LookTable::Instance() {
  static LookTable table;
  if (!table.loaded_) table.LoadFile(DefaultPath());
  return table;
}

std::string LookTable::DefaultPath() {
  std::string root = Application::assetsPath();
#ifdef PLONQ_ASSETS_DIR
  // The directory set at build time is only a fallback for when the application gives no assets
  // path.
  if (root.empty()) root = PLONQ_ASSETS_DIR;
#endif
  return root + "/looks/sprites.json";
}

bool LookTable::LoadFile(const std::string& path) {
  loaded_ = true;  // a missing file is reported once, not on every lookup
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("sprite looks not found: " + path);
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadJson(ss.str(), path);
}

bool LookTable::LoadJson(std::string_view text, const std::string& origin) {
  // Also set here, so text loaded directly keeps a later Instance call from loading the default
  // file over it.
  loaded_ = true;
  json j = JsonText::Parse<json>(text, origin);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error(origin + ": sprite looks are not a JSON object");
    return false;
  }
  // Filled on the side and moved in at the end, so lookups never see a half-loaded table.
  std::map<std::string, Look, std::less<>> looks;
  LookParser parser(origin);
  for (auto it = j.begin(); it != j.end(); ++it) {
    // The empty check guards the [0]; an entry with an empty key is kept like any other.
    if (!it.key().empty() && it.key()[0] == '_') continue;
    if (!it.value().is_object()) {
      Log::Warning(origin + ": look '" + it.key() + "' is not an object; skipped");
      continue;
    }
    looks[it.key()] = parser.Parse(it.key(), it.value());
  }
  // This destroys the old looks, so pointers returned earlier by Find dangle after a successful
  // load.
  looks_ = std::move(looks);
  // Names still missing from the new table get reported once more.
  reported_.clear();
  ++version_;
  return true;
}

// The map's transparent comparator lets a string_view be looked up without building a string. The
// pointer is valid until the next successful load.
const Look* LookTable::Find(std::string_view name) const {
  auto it = looks_.find(name);
  return it == looks_.end() ? nullptr : &it->second;
}

Vec2 LookTable::NativeSize(std::string_view name) const {
  const Look* l = Find(name);
  return l ? l->nativeSize : Vec2{100, 100};
}

std::vector<std::string> LookTable::names() const {
  std::vector<std::string> out;
  out.reserve(looks_.size());
  // Map order, so the names come out sorted.
  for (auto& [name, look] : looks_) out.push_back(name);
  return out;
}

// Doesn't check the table itself, so call it only after a failed lookup.
bool LookTable::ReportMissing(std::string_view name) {
  if (reported_.contains(name)) return false;
  reported_.emplace(name);
  Log::Warning("sprite look missing: '" + std::string(name) + "'");
  return true;
}

}  // namespace platform
