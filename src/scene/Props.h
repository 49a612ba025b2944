/*
 * Each helper checks the JSON type first, and on a mismatch returns false with a message that
 * starts with the key and leaves the output untouched, so a default value survives bad input.
 */
#pragma once
// Small helpers for the game components' setProperty: typed reads of a JSON value.
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "runtime/core/Math.h"

namespace props {

inline bool readBool(const nlohmann::json& v, bool& out, std::string& error, std::string_view key) {
    if (!v.is_boolean()) {
        error = std::string(key) + ": expected true or false";
        return false;
    }
    out = v.get<bool>();
    return true;
}
// Whole numbers are accepted too: 4 is read as 4.0.
inline bool readFloat(const nlohmann::json& v, float& out, std::string& error, std::string_view key) {
    if (!v.is_number()) {
        error = std::string(key) + ": expected a number";
        return false;
    }
    out = v.get<float>();
    return true;
}
// A number written with a fraction is refused, even 2.0, because the JSON library stores it as
// floating point.
inline bool readInt(const nlohmann::json& v, int& out, std::string& error, std::string_view key) {
    if (!v.is_number_integer()) {
        error = std::string(key) + ": expected an integer";
        return false;
    }
    out = v.get<int>();
    return true;
}
inline bool readString(const nlohmann::json& v, std::string& out, std::string& error, std::string_view key) {
    if (!v.is_string()) {
        error = std::string(key) + ": expected a text";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

}  // namespace props
