/*
 * Ties playback to the component's life: it begins on start or on a later enable, and ends on
 * disable, destroy or reset. Settings come in by key through setProperty, or all at once from a
 * prototype through resetTo when a finished instance is used again.
 */
#include "runtime/audio/AudioSource.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <typeinfo>

#include "runtime/audio/AudioClip.h"
#include "runtime/resources/Resources.h"

namespace rt {

void AudioSource::onStart() {
    if (playOnStart) play();
}

void AudioSource::onEnable() {
    // The first activation plays from onStart, once the properties are all set.
    if (playOnStart && hasStarted()) play();
}

void AudioSource::onDisable() { stop(); }

// Exact type only: a derived class would bring fields that resetTo below does not copy.
bool AudioSource::recyclable() const { return typeid(*this) == typeid(AudioSource); }
void AudioSource::resetTo(const Component& prototype) {
    const auto& p = static_cast<const AudioSource&>(prototype);
    stop();  // a finished source is silent already; nothing of its plays is left
    clip = p.clip;
    volume = p.volume;
    pitch = p.pitch;
    loop = p.loop;
    playOnStart = p.playOnStart;
    music = p.music;
    // Both return to the values a newly made source has.
    appliedVolume_ = -1;
    silentEnd_ = -1;
}
void AudioSource::onDestroy() { stop(); }

bool AudioSource::setProperty(std::string_view key, const nlohmann::json& value, std::string& error) {
    // A value of the wrong type sets the error and leaves the field as it was.
    auto number = [&](float& field) {
        if (!value.is_number()) {
            error = fmt::format("\"{}\" must be a number", key);
            return false;
        }
        field = value.get<float>();
        return true;
    };
    auto flag = [&](bool& field) {
        if (!value.is_boolean()) {
            error = fmt::format("\"{}\" must be true or false", key);
            return false;
        }
        field = value.get<bool>();
        return true;
    };
    if (key == "clip") {
        // Null is a valid value here: it takes the clip away and counts as success.
        if (value.is_null()) {
            clip = nullptr;
            return true;
        }
        if (!value.is_string()) {
            error = "\"clip\" must be a resource path";
            return false;
        }
        clip = Resources::loadAudio(value.get<std::string>());  // a missing clip is logged there
        return true;
    }
    if (key == "volume") return number(volume);
    if (key == "pitch") return number(pitch);
    if (key == "loop") return flag(loop);
    if (key == "playOnStart") return flag(playOnStart);
    if (key == "music") return flag(music);
    return Component::setProperty(key, value, error);
}

void AudioSource::dumpTo(nlohmann::json& out) const {
    Component::dumpTo(out);
    // Without a clip this writes null, which setProperty accepts as well.
    out["clip"] = clip ? nlohmann::json(clip->name()) : nlohmann::json();
    out["playing"] = isPlaying();
}

}  // namespace rt
