#pragma once
// How a renderer is drawn: a built-in routine chosen by name, with named properties.
//
// Routines:
//   "sprite"   (default) the texture tinted by the vertex colour, alpha blended.
//   "flat"     the shape's silhouette (texture alpha above floats["_Cutoff"], default 0.5)
//              filled opaquely with the rgb of colors["_Color"] (its alpha is not used, so
//              the outline buffer's (1,0,0,0) writes red); (0,0,0,0) erases: the silhouette's
//              pixels become black, which the composite reads as empty.
//   "outline-composite"  for Graphics::blit: copies the source, then draws outlines around
//              the shapes of texture("_OutlineSource") (a buffer drawn with "flat"): a pixel
//              that is empty in the buffer (red, green and blue below one half) but has a
//              coloured buffer pixel within reach takes colors["_LineColor1"], ["_LineColor2"]
//              or ["_LineColor3"] for a red, green or blue buffer pixel, blended over the
//              image at floats["_LineIntensity"] (0..1) x the colour's alpha. Reach in pixels:
//              floats["_LineThicknessX"] x the buffer height across, and
//              floats["_LineThicknessY"] x half the buffer height up and down (so 0.004 and
//              0.008 give the same reach both ways), at least 1 and at most 64.
//              floats["_FlipY"] != 0 reads the buffer upside down; floats["_Dark"] != 0 draws
//              black outlines instead of the colours. (ints work wherever floats are read.)
//   "copy"     for Graphics::blit: a plain copy.
// For "sprite": ints["_SrcBlend"], ["_DstBlend"] (5 = source alpha, 10 = one minus source alpha, 1 = one,
// 0 = zero) choose a custom blend where the renderer supports custom blend modes; else the
// routine's own blending is used.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "runtime/core/Math.h"

namespace rt {

class RenderTexture;

class Material {
public:
    Material() = default;
    explicit Material(std::string routineName) : routine(std::move(routineName)) {}

    std::string routine = "sprite";
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, int> ints;
    std::set<std::string> keywords;
    int renderQueue = 3000;
    int hideFlags = 0;

    RenderTexture* texture(const std::string& name) const;
    void setTexture(const std::string& name, RenderTexture* t);

    float getFloat(const std::string& name, float fallback = 0) const;
    Color getColor(const std::string& name, Color fallback = {1, 1, 1, 1}) const;
    int getInt(const std::string& name, int fallback = 0) const;
    void setFloat(const std::string& name, float v) { floats[name] = v; }
    void setColor(const std::string& name, Color c) { colors[name] = c; }
    void setInt(const std::string& name, int v) { ints[name] = v; }
    void enableKeyword(const std::string& k) { keywords.insert(k); }
    void disableKeyword(const std::string& k) { keywords.erase(k); }
    bool isKeywordEnabled(const std::string& k) const { return keywords.count(k) != 0; }

private:
    std::map<std::string, RenderTexture*> textures_;
};

class Graphics {
public:
    // Copies src into dst (null: the current camera's target, or the screen) through the
    // material's routine (null material: a plain copy). src == dst draws in place: the image
    // stays as it is and only what the routine draws over it is added.
    static void blit(RenderTexture* src, RenderTexture* dst, Material* m = nullptr);
};

}  // namespace rt
