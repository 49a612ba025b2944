#include "runtime/prefs/Prefs.h"

#include <sqlite3.h>
#include <fmt/format.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/core/Clock.h"
#include "runtime/core/Log.h"

namespace rt {
namespace fs = std::filesystem;

namespace {

// Stored kinds of the kv table.
constexpr int kindInt = 0;
constexpr int kindText = 1;

struct Value {
    bool isText = false;
    int64_t ival = 0;
    std::string sval;
    bool operator==(const Value&) const = default;
};

using ValueMap = std::map<std::string, Value, std::less<>>;

// A value as a write gives it, its text only viewed: comparing it with what is stored, or
// copying it into an entry that exists, allocates nothing.
struct ValueView {
    bool isText = false;
    int64_t ival = 0;
    std::string_view sval;
    bool sameAs(const Value& v) const { return v.isText == isText && v.ival == ival && v.sval == sval; }
    void into(Value& v) const {
        v.isText = isText;
        v.ival = ival;
        v.sval.assign(sval);
    }
    Value value() const {
        Value v;
        into(v);
        return v;
    }
};

// Undo record of one key written inside a batch level: what the cache and the batch's
// pending writes held before the level first wrote it.
struct Undo {
    std::optional<Value> cache;
    std::optional<Value> pending;
};

enum class OpenResult { Ok, Corrupt, Unusable };

// Errors that say the file itself is bad (as opposed to the disk, the directory or a lock).
bool isCorruptionCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string timestampNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool pathTaken(const std::string& p) {
    std::error_code ec;
    return fs::exists(p, ec) || fs::exists(p + "-wal", ec) || fs::exists(p + "-shm", ec);
}

// A name beside `file` that nothing takes yet: FILE.WORD-<time>, then -1, -2, ...
std::string freeNameBeside(const std::string& file, std::string_view word) {
    std::string base = file + "." + std::string(word) + "-" + timestampNow();
    std::string target = base;
    for (int n = 1; pathTaken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

uintmax_t sizeOrZero(const std::string& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) return 0;
    auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// A store file that is empty or missing beside a log that holds something: SQLite would
// reset that log, and the progress in it with it. SQLite never leaves such a pair itself (a
// new store's first page reaches the file before its log is written).
bool lostStoreBesideLog(const std::string& file) {
    return sizeOrZero(file) == 0 && sizeOrZero(file + "-wal") > 0;
}

// A whole decimal number, sign allowed, nothing around it.
bool parseWhole(std::string_view s, int64_t& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// An empty or missing file is a new store; anything else must start like an SQLite file.
// Checked before SQLite opens it, as SQLite may delete the write-ahead log of a file it
// cannot read, and that log is part of what goes aside.
bool hasStoreHeader(const std::string& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return true;  // missing (or not a file: opening will say)
    auto size = fs::file_size(file, ec);
    if (ec || size == 0) return true;
    static constexpr char magic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    char head[16] = {};
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return true;  // cannot be read: an access problem, opening will say
    size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    return n == sizeof head && std::memcmp(head, magic, sizeof head) == 0;
}

}  // namespace

struct Prefs::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    std::string path;

    ValueMap cache;
    ValueMap framePending;  // written outside any batch (or by finished batches), not yet committed
    // Entries of framePending once committed, kept under their own keys for the next writes
    // of those keys: the key is there already and the value's text has room for what that
    // key held before, so a frame's save does not allocate.
    ValueMap spareEntries;
    static constexpr size_t kSpareNodes = 1024;
    ValueMap batchPending;  // written inside the open batch
    std::vector<std::map<std::string, Undo, std::less<>>> batchLevels;
    bool commitFailing = false;  // the last commit failed (logged once per streak)
    bool notSaving = false;      // open() could not have the file for writing: memory only

    int lockFd = -1;                      // the save folder's lock, held while open
    bool logSinceCheckpoint = false;      // commits went into the log since its last fold
    bool checkpointAsked = false;         // checkpointPassive() was called
    double lastCheckpointTime = 0;        // engine time of the last fold
    std::set<std::string, std::less<>> unreadableKeys;  // keys already logged as unreadable
    int unreadableReads = 0;
    int unknownRows = 0;  // rows of the file that read as no value

    ~Impl() {
        closeDb();
        releaseLock();
    }

    // ---- the folder's lock ---------------------------------------------------------

    enum class Lock { Held, Busy, None };

    // An advisory lock on a file of its own, so it never meets SQLite's locks on the store.
    // It goes with the process, so a crash never leaves the folder locked.
    Lock takeLock(const std::string& dir) {
        std::string lockFile = (fs::path(dir) / "holdline.db.lock").string();
        int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            Log::errorf("prefs: lock file {} cannot be made ({})", lockFile, std::strerror(errno));
            return Lock::None;
        }
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK) return Lock::Busy;
            Log::errorf("prefs: save folder {} cannot be locked ({})", dir, std::strerror(err));
            return Lock::None;
        }
        lockFd = fd;
        return Lock::Held;
    }

    void releaseLock() {
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
    }

    // The values of a store another run holds, read without writing anything.
    // Returns whether the values could be read (an empty or missing store reads as none).
    bool readSnapshot(const std::string& file) {
        cache.clear();
        std::error_code ec;
        if (!fs::exists(file, ec) || sizeOrZero(file) == 0) return true;
        if (!fs::is_regular_file(file, ec) || !hasStoreHeader(file)) return false;
        // Read-only first, so a log beside the file is read too; a folder where even the
        // log's index cannot be made (read-only) is read from the file alone.
        for (bool immutable : {false, true}) {
            std::string uri = "file:" + uriPath(file) + (immutable ? "?immutable=1" : "");
            bool ok = false;
            if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(db, 250);
                sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
                std::string text;
                ok = pragmaText("SELECT 1 FROM sqlite_schema WHERE name = 'kv'", text) == SQLITE_OK &&
                     readAll() == SQLITE_OK;
                if (!ok) cache.clear();
            }
            closeDb();
            if (ok) return true;
        }
        return false;
    }

    // A path written into a file: URI (the characters a URI gives a meaning escaped).
    static std::string uriPath(const std::string& file) {
        std::string out;
        for (unsigned char c : file) {
            if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) out += fmt::format("%{:02X}", c);
            else out += static_cast<char>(c);
        }
        return out;
    }

    void finalizeAll() {
        for (sqlite3_stmt** s : {&upsert, &begin, &commit, &rollback}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
    }

    void closeDb() {
        finalizeAll();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void resetState() {
        cache.clear();
        framePending.clear();
        batchPending.clear();
        batchLevels.clear();
        commitFailing = false;
        notSaving = false;
        logSinceCheckpoint = false;
        checkpointAsked = false;
        unreadableKeys.clear();
        unreadableReads = 0;
        unknownRows = 0;
    }

    // ---- opening -------------------------------------------------------------------

    // Runs one statement that may return rows, ignoring them. Returns the sqlite code.
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    OpenResult fail(int rc, std::string& reason, const char* what, bool schemaStep) {
        reason = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        closeDb();
        if (isCorruptionCode(rc)) return OpenResult::Corrupt;
        // A plain SQL error while reading our own table means the file holds something else.
        if (schemaStep && (rc & 0xff) == SQLITE_ERROR) return OpenResult::Corrupt;
        return OpenResult::Unusable;
    }

    // Runs a one-row pragma and returns its first column as text.
    int pragmaText(const char* sql, std::string& out) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(st, 0);
            out = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return rc;
    }

    // The file is checked and read before anything is written to it, so that a bad file is
    // moved aside exactly as it was found.
    OpenResult tryOpen(const std::string& file, std::string& reason) {
        cache.clear();
        if (!hasStoreHeader(file)) {
            reason = "not a database";
            return OpenResult::Corrupt;
        }
        if (lostStoreBesideLog(file)) {
            reason = "the store file is empty or missing beside a log that holds data";
            return OpenResult::Corrupt;
        }
        int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return fail(rc, reason, "open", false);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 250);
        // Closing must not fold the write-ahead log into a file found bad, nor delete it:
        // both go aside as they are. A clean close turns this back on.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        std::string text;
        rc = pragmaText("PRAGMA quick_check", text);
        if (rc != SQLITE_OK) return fail(rc, reason, "quick_check", true);
        if (text != "ok") {
            reason = "quick_check failed";
            closeDb();
            return OpenResult::Corrupt;
        }

        {
            sqlite3_stmt* st = nullptr;
            rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'kv'", -1, &st, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
            bool hasTable = rc == SQLITE_ROW;
            sqlite3_finalize(st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc, reason, "schema", true);
            if (hasTable) {
                rc = readAll();
                if (rc != SQLITE_OK) return fail(rc, reason, "read", true);
            }
        }

        // journal_mode answers with the mode in force; anything but wal means WAL is not to be had.
        rc = pragmaText("PRAGMA journal_mode=WAL", text);
        if (rc != SQLITE_OK) return fail(rc, reason, "journal mode", false);
        if (text != "wal") {
            reason = "journal mode: WAL refused (" + text + ")";
            closeDb();
            return OpenResult::Unusable;
        }
        rc = exec("PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, reason, "synchronous", false);
        rc = exec(
            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
            "ival INTEGER, sval TEXT) WITHOUT ROWID");
        if (rc != SQLITE_OK) return fail(rc, reason, "create table", false);

        const std::pair<sqlite3_stmt**, const char*> statements[] = {
            {&upsert,
             "INSERT INTO kv(key, kind, ival, sval) VALUES(?1, ?2, ?3, ?4) "
             "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, sval = excluded.sval"},
            {&begin, "BEGIN"},
            {&commit, "COMMIT"},
            {&rollback, "ROLLBACK"},
        };
        for (const auto& [st, sql] : statements) {
            rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
            if (rc != SQLITE_OK) return fail(rc, reason, "prepare", true);
        }
        return OpenResult::Ok;
    }

    // Reads every row of kv into the cache. A row of a form this code never writes is skipped.
    int readAll() {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, sval FROM kv", -1, &st, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            return rc;
        }
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
            int kind = sqlite3_column_int(st, 1);
            Value v;
            if (kind == kindInt && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
                v.ival = sqlite3_column_int64(st, 2);
            } else if (kind == kindText && sqlite3_column_type(st, 3) != SQLITE_NULL) {
                v.isText = true;
                const unsigned char* t = sqlite3_column_text(st, 3);
                v.sval.assign(t ? reinterpret_cast<const char*>(t) : "",
                              static_cast<size_t>(sqlite3_column_bytes(st, 3)));
            } else {
                Log::errorf("prefs: stored value of key \"{}\" has an unknown form; ignored", key);
                ++unknownRows;
                ++unreadableReads;
                continue;
            }
            cache[std::move(key)] = std::move(v);
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // Moves the store file and its -wal/-shm companions aside. Nothing is deleted.
    // Returns the new name of the store file, or nothing when a move failed (then no new
    // store may be started at the old name: a left-over log would be replayed into it).
    std::optional<std::string> moveAside(const std::string& file) {
        std::string target = freeNameBeside(file, "corrupt");
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::string from = file + suffix;
            if (!fs::exists(from, ec)) continue;
            fs::rename(from, target + suffix, ec);
            if (ec) {
                Log::errorf("prefs: cannot move {} aside: {}", from, ec.message());
                return std::nullopt;
            }
        }
        return target;
    }

    // ---- writing -------------------------------------------------------------------

    void write(std::string_view key, const ValueView& v) {
        auto it = cache.find(key);
        if (it != cache.end() && v.sameAs(it->second)) return;  // already stored or on its way
        if (!batchLevels.empty()) {
            auto& level = batchLevels.back();
            if (level.find(key) == level.end()) {
                Undo u;
                if (it != cache.end()) u.cache = it->second;
                if (auto p = batchPending.find(key); p != batchPending.end()) u.pending = p->second;
                level.emplace(std::string(key), std::move(u));
            }
            batchPending.insert_or_assign(std::string(key), v.value());
        } else {
            writePending(key, v);
        }
        if (it != cache.end())
            v.into(it->second);
        else
            cache.emplace(std::string(key), v.value());
    }

    // Into framePending, reusing the key's committed entry where one is kept.
    void writePending(std::string_view key, const ValueView& v) {
        if (auto p = framePending.find(key); p != framePending.end()) {
            v.into(p->second);
            return;
        }
        auto spare = spareEntries.find(key);
        if (spare == spareEntries.end()) {
            framePending.emplace(std::string(key), v.value());
            return;
        }
        ValueMap::node_type node = spareEntries.extract(spare);
        v.into(node.mapped());
        framePending.insert(std::move(node));
    }

    // framePending is written: its entries are kept for reuse (up to a bound).
    void clearPending() {
        while (!framePending.empty() && spareEntries.size() < kSpareNodes)
            spareEntries.insert(framePending.extract(framePending.begin()));  // a key kept twice: dropped
        framePending.clear();
    }

    bool stepReset(sqlite3_stmt* st, int& rc) {
        rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    void commitPending() {
        if (framePending.empty()) return;
        if (!db) {
            clearPending();  // in-memory store: nothing to write
            return;
        }
        int rc = SQLITE_OK;
        bool ok = stepReset(begin, rc);
        if (ok) {
            for (const auto& [key, v] : framePending) {
                sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
                sqlite3_bind_int(upsert, 2, v.isText ? kindText : kindInt);
                if (v.isText) {
                    sqlite3_bind_null(upsert, 3);
                    sqlite3_bind_text(upsert, 4, v.sval.data(), static_cast<int>(v.sval.size()), SQLITE_STATIC);
                } else {
                    sqlite3_bind_int64(upsert, 3, v.ival);
                    sqlite3_bind_null(upsert, 4);
                }
                ok = stepReset(upsert, rc);
                sqlite3_clear_bindings(upsert);
                if (!ok) break;
            }
        }
        if (ok) ok = stepReset(commit, rc);
        if (!ok) {
            if (!sqlite3_get_autocommit(db)) {
                int rrc = SQLITE_OK;
                stepReset(rollback, rrc);
            }
            if (!commitFailing)
                Log::errorf("prefs: commit to {} failed ({}); the writes are kept and tried again", path,
                            sqlite3_errstr(rc));
            commitFailing = true;
            return;  // framePending kept for the next commit
        }
        if (commitFailing) Log::debugf("prefs: commit to {} works again", path);
        commitFailing = false;
        logSinceCheckpoint = true;
        clearPending();
    }

    void checkpoint(int mode = SQLITE_CHECKPOINT_FULL) {
        if (!db) return;
        int rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            Log::errorf("prefs: checkpoint of {} failed ({})", path, sqlite3_errstr(rc));
        logSinceCheckpoint = false;
        checkpointAsked = false;
        lastCheckpointTime = Clock::timeAsDouble();
    }

    // After a frame's commit: fold the log in when it is due or was asked for.
    void passiveCheckpointIfDue() {
        if (!db || !logSinceCheckpoint) return;
        double now = Clock::timeAsDouble();
        if (now < lastCheckpointTime) lastCheckpointTime = now;  // the clock started over
        if (checkpointAsked || now - lastCheckpointTime >= passiveCheckpointSeconds)
            checkpoint(SQLITE_CHECKPOINT_PASSIVE);
    }

    // A stored value getInt/getString could not use: logged once per key, and counted.
    void unreadable(std::string_view key, std::string_view what) {
        ++unreadableReads;
        if (unreadableKeys.insert(std::string(key)).second)
            Log::errorf("prefs: stored value of key \"{}\" {}; its default is used", key, what);
    }

    // Copies the store file and its log byte for byte beside them. Nothing on failure.
    std::optional<std::string> copyFiles() {
        std::string target = freeNameBeside(path, "copy");
        std::error_code ec;
        for (const char* suffix : {"", "-wal"}) {
            std::string from = path + suffix;
            if (!fs::exists(from, ec)) continue;
            fs::copy_file(from, target + suffix, ec);
            if (ec) {
                Log::errorf("prefs: cannot copy {} aside: {}", from, ec.message());
                for (const char* s : {"", "-wal"}) fs::remove(target + s, ec);
                return std::nullopt;
            }
        }
        return target;
    }

    void abortLevel() {
        auto level = std::move(batchLevels.back());
        batchLevels.pop_back();
        for (auto& [key, u] : level) {
            if (u.cache)
                cache.insert_or_assign(key, std::move(*u.cache));
            else
                cache.erase(key);
            if (u.pending)
                batchPending.insert_or_assign(key, std::move(*u.pending));
            else
                batchPending.erase(key);
        }
    }
};

Prefs& Prefs::instance() {
    // Never destroyed: the app flushes at quit, and nothing may run after the log is gone.
    static Prefs* p = new Prefs();
    return *p;
}

Prefs::Prefs() : impl_(std::make_unique<Impl>()) {}
Prefs::~Prefs() { close(); }

bool Prefs::open(const std::string& dir) {
    close();
    Impl& m = *impl_;
    m.resetState();

    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        Log::errorf("prefs: save directory {} cannot be made; playing on without saving", dir);
        m.notSaving = true;
        return false;
    }
    std::string file = (fs::path(dir) / fileName).string();
    // Only a regular file is the store (and only regular files its log and index): SQLite
    // would write beside whatever a link points at. Nothing of it is touched.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        fs::file_status st = fs::symlink_status(file + suffix, ec);
        if (!ec && fs::exists(st) && !fs::is_regular_file(st)) {
            Log::errorf("prefs: {}{} is not a regular file; it is left alone and this run plays on without saving",
                        file, suffix);
            m.notSaving = true;
            return false;
        }
    }
    Impl::Lock lock = m.takeLock(dir);
    if (lock != Impl::Lock::Held) {
        // Another run plays on this save, or no run could know: the files are not touched,
        // not even a bad one; the saved game is read as it stands.
        m.readSnapshot(file);
        if (lock == Impl::Lock::Busy)
            Log::errorf("prefs: save folder {} is in use by another running holdline; this run plays on without saving",
                        dir);
        else
            Log::errorf("prefs: save folder {} has no usable lock; this run plays on without saving", dir);
        m.notSaving = true;
        return false;
    }
    std::string reason;
    OpenResult r = m.tryOpen(file, reason);
    if (r == OpenResult::Corrupt) {
        std::optional<std::string> moved = m.moveAside(file);
        if (!moved) {
            Log::errorf("prefs: store {} cannot be read ({}) nor moved aside; playing on without saving", file,
                        reason);
            m.cache.clear();
            m.releaseLock();
            m.notSaving = true;
            return false;
        }
        Log::errorf("prefs: store {} cannot be read ({}); moved aside to {}, a new store started", file, reason,
                    *moved);
        r = m.tryOpen(file, reason);
    }
    if (r != OpenResult::Ok) {
        // Readable but not writable (a read-only folder or file): the saved game is played
        // as it stands, and nothing is saved.
        bool read = m.readSnapshot(file);
        Log::errorf("prefs: store {} cannot be written ({}); {}, without saving", file, reason,
                    read ? "playing on from the saved game" : "playing on");
        m.releaseLock();
        m.notSaving = true;
        return false;
    }
    m.path = file;
    m.lastCheckpointTime = Clock::timeAsDouble();
    return true;
}

void Prefs::close() {
    Impl& m = *impl_;
    if (!m.batchLevels.empty()) {
        Log::error("prefs: closed with a batch still open; the batch's writes are dropped");
        while (!m.batchLevels.empty()) m.abortLevel();
        m.batchPending.clear();
    }
    if (m.db) {
        m.commitPending();
        m.checkpoint();
        if (!m.framePending.empty())
            Log::errorf("prefs: {} writes could not be saved to {}", m.framePending.size(), m.path);
        // A healthy store: the last close may fold the log in and remove it.
        sqlite3_db_config(m.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    m.closeDb();
    m.releaseLock();
    m.path.clear();
    m.resetState();
}

bool Prefs::isOpen() const { return impl_->db != nullptr; }

Prefs::Saving Prefs::saving() const {
    if (impl_->notSaving) return Saving::NotSaving;
    return impl_->commitFailing ? Saving::Failing : Saving::Saving;
}
std::string Prefs::path() const { return impl_->path; }

int Prefs::getInt(std::string_view key, int defaultValue) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return defaultValue;
    int64_t v = it->second.ival;
    if (it->second.isText && !parseWhole(it->second.sval, v)) {
        impl_->unreadable(key, "is a text that is not a whole number");
        return defaultValue;
    }
    if (v < INT_MIN || v > INT_MAX) {
        impl_->unreadable(key, "is a number too large for its use");
        return defaultValue;
    }
    return static_cast<int>(v);
}

std::string Prefs::getString(std::string_view key, std::string_view defaultValue) {
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::string(defaultValue);
    if (!it->second.isText) return std::to_string(it->second.ival);
    return it->second.sval;
}

void Prefs::setInt(std::string_view key, int value) { impl_->write(key, ValueView{false, value, {}}); }

void Prefs::setString(std::string_view key, std::string_view value) { impl_->write(key, ValueView{true, 0, value}); }

bool Prefs::hasKey(std::string_view key) { return impl_->cache.find(key) != impl_->cache.end(); }

void Prefs::commitFrame() {
    impl_->commitPending();
    impl_->passiveCheckpointIfDue();
}

void Prefs::checkpointPassive() { impl_->checkpointAsked = true; }

size_t Prefs::keyCount() const { return impl_->cache.size() + static_cast<size_t>(impl_->unknownRows); }
int Prefs::unreadableReads() const { return impl_->unreadableReads; }

std::optional<std::string> Prefs::copyAside(std::string_view why) {
    Impl& m = *impl_;
    if (!m.db) return std::nullopt;
    if (auto copy = m.copyFiles()) {
        Log::errorf("prefs: store {} copied aside to {} ({})", m.path, *copy, why);
        return copy;
    }
    // No copy, no writing over: the file stays as it is and play goes on in memory.
    Log::errorf("prefs: store {} could not be copied aside ({}); playing on without saving", m.path, why);
    m.closeDb();
    m.path.clear();
    m.notSaving = true;
    return std::nullopt;
}

void Prefs::flush() {
    impl_->commitPending();
    impl_->checkpoint();
}

void Prefs::beginBatch() { impl_->batchLevels.emplace_back(); }

void Prefs::endBatch() {
    Impl& m = *impl_;
    if (m.batchLevels.empty()) {
        Log::error("prefs: endBatch without beginBatch");
        return;
    }
    auto level = std::move(m.batchLevels.back());
    m.batchLevels.pop_back();
    if (!m.batchLevels.empty()) {
        // An inner batch ends: its undo records join the outer one's (the outer keeps its older ones).
        auto& outer = m.batchLevels.back();
        for (auto& [key, u] : level) outer.try_emplace(key, std::move(u));
        return;
    }
    for (auto& [key, v] : m.batchPending) m.framePending.insert_or_assign(key, std::move(v));
    m.batchPending.clear();
}

void Prefs::abortBatch() {
    Impl& m = *impl_;
    if (m.batchLevels.empty()) {
        Log::error("prefs: abortBatch without beginBatch");
        return;
    }
    m.abortLevel();
    if (m.batchLevels.empty()) m.batchPending.clear();
}

}  // namespace rt
