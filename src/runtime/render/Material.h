#pragma once
// How a renderer is drawn: a built-in routine chosen by name, with named properties.
//
// Routines:
//   "sprite"   (default) the texture tinted by the vertex colour, alpha blended.
//   "flat"     the shape's silhouette (texture alpha above floats["_Cutoff"], default 0.5)
//              filled with colors["_Color"] at full coverage; a colour with alpha 0 but some
//              red/green/blue still writes its rgb (the outline buffer uses this);
//              colour (0,0,0,0) erases: the silhouette's pixels become (0,0,0,0).
//   "outline-composite"  for Graphics::blit: copies the source, then draws outlines around
//              the shapes of texture("_OutlineSource"): a pixel that is empty in the buffer
//              but has a coloured buffer pixel within floats["_LineThicknessX"/"Y"] (fractions
//              of the width/height) gets colors["_LineColor1".."3"] (red, green, blue channel
//              of the buffer) at floats["_LineIntensity"]; ints/floats["_FlipY"] reads the
//              buffer upside down; ["_Dark"] draws the outline darkening instead.
//   "copy"     for Graphics::blit: a plain copy.
// ints["_SrcBlend"], ["_DstBlend"] (5 = source alpha, 10 = one minus source alpha, 1 = one,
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
    // material's routine (null material: a plain copy).
    static void blit(RenderTexture* src, RenderTexture* dst, Material* m = nullptr);
};

}  // namespace rt
