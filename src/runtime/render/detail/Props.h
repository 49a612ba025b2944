#pragma once
// Inside the runtime only: reading component properties from template JSON.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "runtime/core/Math.h"

namespace rt {
class Sprite;
namespace detail {

bool readColor(const nlohmann::json& v, Color& out, std::string& error);
bool readVec2(const nlohmann::json& v, Vec2& out, std::string& error);
bool readFloat(const nlohmann::json& v, float& out, std::string& error);
bool readInt(const nlohmann::json& v, int& out, std::string& error);
bool readBool(const nlohmann::json& v, bool& out, std::string& error);
bool readString(const nlohmann::json& v, std::string& out, std::string& error);
// A sprite resource path (null clears it). A missing sprite is logged by Resources and
// leaves the renderer empty; that is not a type error.
bool readSprite(const nlohmann::json& v, std::shared_ptr<Sprite>& out, std::string& error);
nlohmann::json colorJson(Color c);

}  // namespace detail
}  // namespace rt
