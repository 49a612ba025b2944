/*
 * Holds the fixed strings of the outline effect as compile-time constants, so using one costs no
 * allocation. Property and keyword names are matched by spelling, so a rename here has to go
 * together with the shader that declares the name.
 */
#pragma once
// Texts of the camera's outline effect: resource paths, layer and object names, and the
// names of the material properties and keywords the two passes set.
#include <string_view>

namespace strings::outline {

inline constexpr std::string_view compositeShaderPath = "shaders/outline_composite";
inline constexpr std::string_view bufferShaderPath = "shaders/outline_buffer";
inline constexpr std::string_view outlineLayer = "Outline";
inline constexpr std::string_view hiddenCameraObject = "Outline Camera";
// A finished message without a placeholder, unlike the next two.
inline constexpr std::string_view duplicateRenderer =
    "outline effect: a renderer is listed more than once among the outlined renderers";
// A format with one {} to fill; printed as it stands it would show the braces.
inline constexpr std::string_view missingShader = "outline effect: shader {} is missing";
inline constexpr std::string_view missingLayer = "outline effect: no layer is named {}";

// composite material
inline constexpr std::string_view propBuffer = "_OutlineSource";
inline constexpr std::string_view propThicknessX = "_LineThicknessX";
inline constexpr std::string_view propThicknessY = "_LineThicknessY";
inline constexpr std::string_view propIntensity = "_LineIntensity";
// The constants count the colours from 0 but the property names count from 1: propColor0 is
// _LineColor1 and propColor2 is _LineColor3.
inline constexpr std::string_view propColor0 = "_LineColor1";
inline constexpr std::string_view propColor1 = "_LineColor2";
inline constexpr std::string_view propColor2 = "_LineColor3";
inline constexpr std::string_view propFlip = "_FlipY";
inline constexpr std::string_view propDark = "_Dark";
// buffer materials
inline constexpr std::string_view propColor = "_Color";
inline constexpr std::string_view propCutoff = "_Cutoff";
inline constexpr std::string_view propSrcBlend = "_SrcBlend";
inline constexpr std::string_view propDstBlend = "_DstBlend";
inline constexpr std::string_view propZWrite = "_ZWrite";
// Keywords are switched on or off, whereas the names above them take a value.
inline constexpr std::string_view keyAlphaTest = "_ALPHATEST_ON";
inline constexpr std::string_view keyAlphaBlend = "_ALPHABLEND_ON";
inline constexpr std::string_view keyPremultiply = "_ALPHAPREMULTIPLY_ON";

}  // namespace strings::outline
