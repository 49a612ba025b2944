#include "runtime/render/TextLabel.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "runtime/render/detail/Draw.h"
#include "runtime/render/detail/Props.h"
#include "runtime/resources/Resources.h"

namespace rt {

namespace {
constexpr std::array<std::string_view, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
}

bool TextLabel::parseAnchor(const nlohmann::json& value, Anchor& out) {
    if (value.is_string()) {
        auto s = value.get<std::string>();
        for (size_t i = 0; i < kAnchorNames.size(); ++i)
            if (s == kAnchorNames[i]) {
                out = static_cast<Anchor>(i);
                return true;
            }
        return false;
    }
    if (value.is_number_integer()) {
        auto i = value.get<int64_t>();
        if (i < 0 || i > 8) return false;
        out = static_cast<Anchor>(i);
        return true;
    }
    return false;
}

void TextLabel::draw(DrawContext& dc) {
    if (text.empty() || !object()) return;
    detail::TextBlock tb;
    tb.text = text;
    tb.font = font;
    tb.emLocal = static_cast<float>(fontSize) * characterSize;
    tb.lineSpacing = lineSpacing;
    int a = static_cast<int>(anchor);
    tb.hAlign = a % 3;
    tb.vAlign = a / 3;
    tb.lineAlign = static_cast<int>(alignment);
    detail::drawTextBlock(dc, transform().localToWorld(), tb, {}, false, color, {0, 0});
}

bool TextLabel::worldBounds(Rect&) const { return false; }

bool TextLabel::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    if (key == "text") return detail::readString(value, text, error);
    if (key == "font") {
        std::string path;
        if (value.is_null()) {
            font.reset();
            return true;
        }
        if (!detail::readString(value, path, error)) return false;
        font = path.empty() ? nullptr : Resources::loadFont(path);
        return true;
    }
    if (key == "fontSize") return detail::readInt(value, fontSize, error);
    if (key == "characterSize") return detail::readFloat(value, characterSize, error);
    if (key == "lineSpacing") return detail::readFloat(value, lineSpacing, error);
    if (key == "color") return detail::readColor(value, color, error);
    if (key == "anchor") {
        if (!parseAnchor(value, anchor)) {
            error = "expected an anchor name (e.g. \"MiddleCenter\") or 0-8";
            return false;
        }
        return true;
    }
    if (key == "alignment") {
        if (value.is_string()) {
            auto s = value.get<std::string>();
            if (s == "Left") alignment = Align::Left;
            else if (s == "Center") alignment = Align::Center;
            else if (s == "Right") alignment = Align::Right;
            else {
                error = "expected \"Left\", \"Center\" or \"Right\"";
                return false;
            }
            return true;
        }
        int i = 0;
        if (!detail::readInt(value, i, error) || i < 0 || i > 2) {
            error = "expected \"Left\", \"Center\" or \"Right\"";
            return false;
        }
        alignment = static_cast<Align>(i);
        return true;
    }
    return Renderer::setProperty(key, value, error);
}

void TextLabel::dumpTo(nlohmann::json& out) const {
    Renderer::dumpTo(out);
    out["text"] = text;
    out["color"] = detail::colorJson(color);
}

}  // namespace rt
