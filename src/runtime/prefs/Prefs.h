#pragma once
// The preferences store: integers and texts by key, kept in an SQLite file.
// Writes of one frame go into one transaction, committed at the end of the frame
// (commitFrame), at quit and when the app goes to the background (flush).
//
// Every value lives in a memory cache too, so reads never touch the file. A key holds
// either an integer or a text, and each reads as the other: getString of an integer gives
// its decimal form, getInt of a text parses it as a whole number. A text that does not
// parse, or a number outside int, reads as the default and is logged (once per key).
// Values are never written to the log (they are the player's data); key names may be.
//
// One run at a time: open() takes an exclusive lock on the save folder (the file
// holdline.db.lock). A second run on the same folder reads the store as it is and plays on
// without saving, and says so in the log, naming the folder; the first run's store is never
// touched by it. So does a run whose lock cannot be had at all (the lock file cannot be made
// or locked), and one whose store can be read but not written (a read-only folder or file):
// it plays from the saved game without saving. saving() tells the game, so it can tell the
// player. Only a regular file is opened as the store: anything else under its name (a link,
// a device, a folder) is refused before SQLite sees it, and play goes on without saving.
//
// Nothing of the player's is written over unseen: a store found bad is moved aside whole,
// and copyAside() keeps a byte-for-byte copy before the game replaces what it could not use.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Prefs {
public:
    // Name of the store file inside the save directory.
    static constexpr std::string_view fileName = "holdline.db";

    // The store the game uses. open() must have been called (the app does it at start);
    // before that, or when the file cannot be used, an in-memory store serves so play goes on.
    static Prefs& instance();

    // Opens (or creates) the store file `holdline.db` in `dir`. A file that cannot be opened
    // or read is moved aside under a new name (never deleted), logged, and a new one started.
    // Returns false when only the in-memory fallback could be had.
    // A store that is already open is flushed and closed first; values written before any
    // open() (in memory) are dropped, the file's values replace them.
    bool open(const std::string& dir);
    void close();  // commits and checkpoints, then closes
    bool isOpen() const;
    std::string path() const;

    // Whether the game's changes reach the file: Saving (or nothing asked yet: no open()
    // was tried), NotSaving (open() could not have the store for writing, or a copy aside
    // failed: play goes on in memory), Failing (commits fail, a full disk: the writes are
    // kept and every frame's commit tries them again).
    enum class Saving { Saving, NotSaving, Failing };
    Saving saving() const;

    int getInt(std::string_view key, int defaultValue = 0);
    std::string getString(std::string_view key, std::string_view defaultValue = {});
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key);

    // End of a frame: commits the frame's transaction if anything was written.
    // Writes of a batch that is still open wait for the commit after its end.
    void commitFrame();
    // Quit or background: commit and run a full WAL checkpoint.
    void flush();

    // The log is also folded into the store file at calm moments, so that a lost log (a
    // deleted -wal, then a crash) costs at most the time since: a passive checkpoint after
    // the frame's commit once every `passiveCheckpointSeconds` of engine time, and after
    // the next frame's commit when checkpointPassive() asks for one (a stage end may).
    static constexpr double passiveCheckpointSeconds = 60.0;
    void checkpointPassive();

    // Number of keys the store holds (rows of a form that reads as no value included).
    size_t keyCount() const;
    // Stored values found of no use since open() (logged): rows of an unknown form, and
    // reads that gave the default for a value that does not read as asked.
    int unreadableReads() const;
    // Copies the store file and its log, byte for byte, to holdline.db.copy-<time> (and
    // -wal) beside it, as they are on disk now, and logs it with `why`. Call it before the
    // game writes over values it could not use. Returns the copy's path; nothing when the
    // store is in memory only, or when the copy fails: then the store goes on in memory only,
    // so that nothing of the file is written over without its copy.
    std::optional<std::string> copyAside(std::string_view why);

    // Run `fn` with every write inside one transaction (nested inside the frame's own):
    // the batch's writes reach the file together or not at all. If `fn` throws, the
    // batch's writes are undone (the cache too) and the exception goes on.
    template <class F>
    void batch(F&& fn) {
        beginBatch();
        try {
            fn();
        } catch (...) {
            abortBatch();
            throw;
        }
        endBatch();
    }
    void beginBatch();
    void endBatch();
    // Drops the writes of the innermost open batch and closes it.
    void abortBatch();

    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
