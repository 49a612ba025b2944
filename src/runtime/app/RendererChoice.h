#pragma once
// Which renderer a window draws with. An accelerated renderer that is itself a software
// rasteriser (a software OpenGL on a machine without a graphics chip) costs far more than
// our own software drawing into the window's surface, so `Auto` takes the accelerated one
// only when a real GPU is behind it.
#include <optional>
#include <string>
#include <string_view>

struct SDL_Renderer;

namespace rt {

enum class RendererChoice { Auto, Gpu, Software };

// "auto", "gpu", "software"; nothing for any other text.
std::optional<RendererChoice> parseRendererChoice(std::string_view text);

// Whether an OpenGL renderer string names a software rasteriser (llvmpipe, softpipe,
// swrast, ...), whatever its case.
bool namesSoftwareRasteriser(std::string_view glRenderer);

// Whether the renderer draws on the CPU: SDL says it is a software renderer, or it is an
// OpenGL one whose driver names a software rasteriser. Call it right after creating the
// renderer (its GL context is the current one then).
bool isSoftwareRasteriser(SDL_Renderer* renderer);

// What the accelerated renderer of this machine would be, found out in a child process so
// that a software OpenGL (its libraries and its worker threads) never loads into the game:
// `Gpu` a real one, `Software` a software rasteriser or none at all; nothing when the child
// could not tell (the caller then finds out in process). `driver` gets the GL renderer
// string when there was one. Call it before SDL starts.
std::optional<RendererChoice> probeAcceleratedRenderer(std::string& driver);

}  // namespace rt
