#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>

namespace Zell::Post {

// The parameters an image effect hands to its shader. Our renderer has no
// shaders: a material only records what a shader would be given.
struct PostMaterial {
  explicit PostMaterial(std::string shaderName) : shader(std::move(shaderName)) {}
  std::string shader;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, std::array<float, 4>, std::less<>> vectors;
  std::map<std::string, int, std::less<>> textures;  // texture registry ids

  void SetFloat(std::string_view name, float v) { floats[std::string(name)] = v; }
  void SetVector(std::string_view name, std::array<float, 4> v) { vectors[std::string(name)] = v; }
  void SetTexture(std::string_view name, int id) { textures[std::string(name)] = id; }
};

}  // namespace Zell::Post
