#pragma once
// The preferences store: integers and texts by key, kept in an SQLite file.
// Writes of one frame go into one transaction, committed at the end of the frame
// (commitFrame), at quit and when the app goes to the background (flush).
#include <memory>
#include <string>
#include <string_view>

namespace rt {

class Prefs {
public:
    // The store the game uses. open() must have been called (the app does it at start);
    // before that, or when the file cannot be used, an in-memory store serves so play goes on.
    static Prefs& instance();

    // Opens (or creates) the store file `holdline.db` in `dir`. A file that cannot be opened
    // or read is moved aside under a new name (never deleted), logged, and a new one started.
    // Returns false when only the in-memory fallback could be had.
    bool open(const std::string& dir);
    void close();  // commits and checkpoints, then closes
    bool isOpen() const;
    std::string path() const;

    int getInt(std::string_view key, int defaultValue = 0);
    std::string getString(std::string_view key, std::string_view defaultValue = {});
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key);

    // End of a frame: commits the frame's transaction if anything was written.
    void commitFrame();
    // Quit or background: commit and run a full WAL checkpoint.
    void flush();

    // Run `fn` with every write inside one transaction (nested inside the frame's own).
    template <class F>
    void batch(F&& fn) {
        beginBatch();
        fn();
        endBatch();
    }
    void beginBatch();
    void endBatch();

    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
