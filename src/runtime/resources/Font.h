#pragma once
// A TrueType font file. The render code opens it per pixel size (SDL_ttf) and keeps the
// opened faces here, released with the font.
#include <map>
#include <string>

namespace rt {

class Font {
public:
    Font(std::string name, std::string filePath) : name_(std::move(name)), filePath_(std::move(filePath)) {}
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }          // resource path, e.g. "fonts/DejaVuSans"
    const std::string& filePath() const { return filePath_; }  // the .ttf file on disk

    // Opened faces by pixel size (TTF_Font*), stored by the render code with a release function.
    void* sized(int pixelSize) const;
    void setSized(int pixelSize, void* face, void (*release)(void*)) const;
    void releaseSized() const;

private:
    struct Face {
        void* face = nullptr;
        void (*release)(void*) = nullptr;
    };
    std::string name_;
    std::string filePath_;
    mutable std::map<int, Face> faces_;
};

}  // namespace rt
