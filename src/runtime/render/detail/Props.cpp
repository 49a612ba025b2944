/*
 * Turns JSON values into typed component properties, and a colour back into JSON. Each reader
 * checks the value's JSON type before converting it, and on failure returns false with a message
 * in `error` and `out` as it was, so a caller can keep its earlier value. The vector and colour
 * readers pass their elements through readFloat and so share its finite check.
 */
#include "runtime/render/detail/Props.h"

#include <cmath>

#include "runtime/resources/Resources.h"

namespace rt::detail {

bool readFloat(const nlohmann::json& v, float& out, std::string& error) {
    if (!v.is_number()) {
        error = "expected a number";
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d)) {
        error = "expected a finite number";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// A float that holds a whole number is taken too: 3.0 gives 3, while 3.5 is refused.
bool readInt(const nlohmann::json& v, int& out, std::string& error) {
    if (v.is_number_integer()) {
        auto i = v.get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) {
            error = "integer out of range";
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The range is tested before the cast, since converting a double that does not fit an int
        // is undefined.
        if (std::isfinite(d) && d == std::floor(d) && d >= INT32_MIN && d <= INT32_MAX) {
            out = static_cast<int>(d);
            return true;
        }
    }
    error = "expected an integer";
    return false;
}

bool readBool(const nlohmann::json& v, bool& out, std::string& error) {
    if (v.is_boolean()) {
        out = v.get<bool>();
        return true;
    }
    // Integers 0 and 1 count as booleans; 2 or the float 1.0 does not.
    if (v.is_number_integer() && (v.get<int64_t>() == 0 || v.get<int64_t>() == 1)) {
        out = v.get<int64_t>() == 1;
        return true;
    }
    error = "expected true or false";
    return false;
}

bool readString(const nlohmann::json& v, std::string& out, std::string& error) {
    if (!v.is_string()) {
        error = "expected a text";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

bool readVec2(const nlohmann::json& v, Vec2& out, std::string& error) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
        error = "expected [x, y]";
        return false;
    }
    // Read into locals first, so a bad y cannot leave `out` with only its x changed.
    float x, y;
    if (!readFloat(v[0], x, error) || !readFloat(v[1], y, error)) return false;
    out = {x, y};
    return true;
}

bool readColor(const nlohmann::json& v, Color& out, std::string& error) {
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) {
        error = "expected a colour [r, g, b, a]";
        return false;
    }
    // Alpha stays 1 when three numbers are given: [0.2, 0.4, 0.6] is opaque. Components are not
    // clamped to 0..1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < v.size(); ++i)
        if (!readFloat(v[i], c[i], error)) {
            error = "expected a colour [r, g, b, a]";
            return false;
        }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool readSprite(const nlohmann::json& v, std::shared_ptr<Sprite>& out, std::string& error) {
    if (v.is_null()) {
        out.reset();
        return true;
    }
    if (!v.is_string()) {
        error = "expected a sprite path";
        return false;
    }
    auto path = v.get<std::string>();
    // An empty path clears the sprite as null does, without asking Resources.
    out = path.empty() ? nullptr : Resources::loadSprite(path);
    return true;
}

nlohmann::json colorJson(Color c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }

}  // namespace rt::detail
