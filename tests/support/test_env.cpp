// Every test program runs without a display or a sound device, against the build's assets,
// unless the caller has chosen otherwise.
#include <cstdlib>

namespace {
struct TestEnvironment {
    TestEnvironment() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("HOLDLINE_ASSETS", HOLDLINE_ASSETS, 0);
    }
};
const TestEnvironment environment;
}  // namespace
