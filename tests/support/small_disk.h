#pragma once
// A small folder for the store's tests of hostile machines: a tmpfs of the given size mounted
// at <parent>/disk when the test may mount one (as root, as CI runs), else a plain folder
// made full by a file-size limit and read-only by its permissions.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace small_disk {

class Disk {
public:
    Disk(const std::string& parent, size_t bytes) : path_(parent + "/disk") {
        std::filesystem::create_directories(path_);
        std::string opts = "size=" + std::to_string(bytes);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    }
    ~Disk() {
        unfill();
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        else makeWritable();
    }
    Disk(const Disk&) = delete;
    Disk& operator=(const Disk&) = delete;

    const std::string& path() const { return path_; }
    bool mounted() const { return mounted_; }

    // No room for one more byte: a filler file takes what is left (tmpfs), or no file may
    // grow (a file-size limit of one page, its signal ignored so writes fail instead).
    bool fill() {
        if (!mounted_) {
            ::signal(SIGXFSZ, SIG_IGN);
            if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0) return false;
            rlimit small = saved_;
            small.rlim_cur = 4096;
            limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
            return limited_;
        }
        int fd = ::open((path_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) return false;
        std::vector<char> block(65536, 'f');
        for (size_t size = block.size(); size > 0;) {
            if (::write(fd, block.data(), size) < 0) {
                if (errno != ENOSPC) break;
                size /= 2;  // the last bytes, in ever smaller writes
            }
        }
        ::close(fd);
        return true;
    }
    void unfill() {
        if (limited_) ::setrlimit(RLIMIT_FSIZE, &saved_);
        limited_ = false;
        std::error_code ec;
        std::filesystem::remove(path_ + "/filler", ec);
    }

    // True when the folder now refuses writes, even to this process.
    bool makeReadOnly() {
        if (mounted_) return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                     std::filesystem::perm_options::replace, ec);
        if (ec) return false;
        // Root writes through permissions: then this folder is no read-only one.
        std::string probe = path_ + "/probe";
        int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        makeWritable();
        return false;
    }
    bool makeWritable() {
        if (mounted_) return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT, nullptr) == 0;
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
        return !ec;
    }

private:
    std::string path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

}  // namespace small_disk
