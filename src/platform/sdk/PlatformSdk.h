#pragma once
// The game-platform SDK as the game sees it: one initialisation with fixed options. The
// offline implementation keeps the last options it was given and writes one log line;
// nothing leaves the machine.
#include <optional>
#include <string>

namespace platformsdk {

enum class Region { MainlandChina, Global };

struct InitOptions {
    std::string clientId;
    std::string clientToken;
    bool enableLog = true;
    Region region = Region::MainlandChina;
    std::string preferredLanguage;
};

class PlatformSdk {
public:
    virtual ~PlatformSdk() = default;
    virtual void initialize(const InitOptions& options) = 0;
};

// The offline SDK: records the options of its last initialisation.
class OfflinePlatformSdk : public PlatformSdk {
public:
    void initialize(const InitOptions& options) override;
    const std::optional<InitOptions>& lastOptions() const { return last_; }
    int initCount() const { return count_; }
    void reset() {
        last_.reset();
        count_ = 0;
    }

private:
    std::optional<InitOptions> last_;
    int count_ = 0;
};

OfflinePlatformSdk& offline();
PlatformSdk& current();

}  // namespace platformsdk
