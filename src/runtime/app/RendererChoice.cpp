/*
 * Decides whether a window should be drawn by the GPU or on the CPU. One half turns an option's
 * text into a choice and matches a driver's name against known CPU rasterisers; the other asks SDL
 * and OpenGL about a real renderer, either one passed in or one made in a forked child. The child
 * runs the same check as a direct caller and sends its verdict back through a pipe as one letter
 * followed by the driver's name.
 */
#include "runtime/app/RendererChoice.h"

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "runtime/core/Log.h"

namespace rt {

std::optional<RendererChoice> parseRendererChoice(std::string_view text) {
    if (text == "auto") return RendererChoice::Auto;
    if (text == "gpu") return RendererChoice::Gpu;
    if (text == "software") return RendererChoice::Software;
    return std::nullopt;
}

bool namesSoftwareRasteriser(std::string_view glRenderer) {
    std::string s(glRenderer);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Mesa's CPU drivers, Google's and Microsoft's CPU rasterisers, and generic names.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer",
                             "swiftshader", "lavapipe", "basic render driver"})
        if (s.find(word) != std::string::npos) return true;
    return false;
}

namespace {
std::string g_lastDriver;  // the GL renderer string isSoftwareRasteriser() last read
}

bool isSoftwareRasteriser(SDL_Renderer* renderer) {
    // Cleared before the early returns, so the probe never reports the name of a renderer looked
    // at earlier.
    g_lastDriver.clear();
    if (!renderer) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    std::string_view name = info.name ? info.name : "";
    // Matches "opengl" as well as "opengles2"; a renderer of another kind has no GL string to ask
    // for and counts as not software.
    if (name.substr(0, 6) != "opengl") return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* driver = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!driver) return false;
    g_lastDriver = driver;
    return namesSoftwareRasteriser(driver);
}

std::optional<RendererChoice> probeAcceleratedRenderer(std::string& driver) {
    int fds[2];
    if (pipe(fds) != 0) return std::nullopt;
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        // The child: one hidden window and its accelerated renderer, the verdict and the
        // driver's name down the pipe, and out without running the parent's exit handlers.
        close(fds[0]);
        // "n" stands when no window or accelerated renderer could be made; the parent reads
        // everything but "g" as Software.
        std::string answer = "n";
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            SDL_Window* w = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
            SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
            if (r) {
                answer.assign(1, isSoftwareRasteriser(r) ? 's' : 'g');
                answer.append(g_lastDriver, 0, 200);
            }
        }
        ssize_t n = write(fds[1], answer.data(), answer.size());
        (void)n;
        _exit(0);
    }
    // The parent gives up its write end, otherwise read() would not see end of file when the child
    // exits.
    close(fds[1]);
    std::string answer;
    char buf[256];
    pollfd pfd{fds[0], POLLIN, 0};
    // A display that hangs the child does not hang the game.
    while (poll(&pfd, 1, 5000) > 0) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, size_t(n));
    }
    close(fds[0]);
    // No answer means the child hung or died, so it is killed first to keep waitpid() from
    // blocking on it.
    if (answer.empty()) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (answer.empty()) return std::nullopt;
    // "sllvmpipe" gives Software with driver "llvmpipe"; "n" gives Software with an empty driver.
    driver = answer.substr(1);
    return answer[0] == 'g' ? RendererChoice::Gpu : RendererChoice::Software;
}

}  // namespace rt
