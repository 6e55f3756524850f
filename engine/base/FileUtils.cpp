#include "engine/base/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

namespace {
// Sixteen hex digits from the system's random source, for names no other writer picks.
std::string uniqueSuffix() {
    uint64_t bits = 0;
    if (::getentropy(&bits, sizeof(bits)) != 0)
        bits = uint64_t(::getpid()) << 32 ^
               uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(bits));
    return text;
}

std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

// The home folder from the password database, for a process started without HOME.
std::string passwordHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) != 0 || !found || !found->pw_dir)
        return "";
    std::string home = found->pw_dir;
    struct stat st {};
    if (home.empty() || home == "/" || ::stat(home.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "";
    return home;
}

}  // namespace

std::string FileUtils::defaultDataRoot() {
    if (const char* env = std::getenv("QB_DATA_DIR"); env && *env) return withSlash(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "quirbos/";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) home = h;
    if (home.empty()) home = passwordHome();
    if (!home.empty()) return withSlash(home) + ".local/share/quirbos/";
    const char* tmp = std::getenv("TMPDIR");
    return privateTempRoot(tmp && *tmp ? tmp : "/tmp");
}

namespace {

// A folder this user owns, that is no link and that nobody else may enter.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}
}  // namespace

std::string FileUtils::privateTempRoot(const std::string& tempDir) {
    std::string base = withSlash(tempDir);
    std::string path = base + "quirbos-" + std::to_string(::getuid());
    if (::mkdir(path.c_str(), 0700) == 0 || isPrivateFolder(path)) return path + "/";
    // Someone else's folder, a link or a file is in the way: a fresh folder of our own instead.
    std::string pattern = path + "-XXXXXX";
    if (::mkdtemp(pattern.data()) && isPrivateFolder(pattern)) return pattern + "/";
    return "";
}

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : m_root(defaultDataRoot()) {}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string p = withSlash(path);
    m_searchPaths.erase(std::remove(m_searchPaths.begin(), m_searchPaths.end(), p), m_searchPaths.end());
    if (front)
        m_searchPaths.insert(m_searchPaths.begin(), p);
    else
        m_searchPaths.push_back(p);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    m_searchPaths.clear();
    for (const auto& p : paths) addSearchPath(p);
}

std::string FileUtils::findFile(const std::string& filename) const {
    if (filename.empty()) return "";
    if (filename[0] == '/') return isFileExist(filename) ? filename : "";
    for (const auto& dir : m_searchPaths) {
        std::string candidate = dir + filename;
        if (isFileExist(candidate)) return candidate;
    }
    return isFileExist(filename) ? filename : "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string found = findFile(filename);
    if (found.empty() && !filename.empty() && filename[0] != '/' && m_missing) m_missing(filename);
    return found;
}

namespace {
// Size first, then reads until that many bytes came (or the file ended early); a file that grew meanwhile
// is read on to its end. `grow` makes room for at least n bytes and returns where they go.
template <typename Grow>
bool readWhole(const std::string& path, size_t& got, Grow grow) {
    got = 0;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    size_t want = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    bool ok = true;
    for (;;) {
        // One spare byte lets the end of the file show without a second buffer.
        uint8_t* dst = grow(want + 1);
        ssize_t n = ::read(fd, dst + got, want + 1 - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == want + 1) want = want ? want * 2 : 65536;
    }
    ::close(fd);
    if (!ok) got = 0;
    return ok;
}
}  // namespace

bool FileUtils::getFileData(const std::string& path, std::vector<uint8_t>& out) const {
    size_t got = 0;
    bool ok = readWhole(path, got, [&](size_t n) {
        if (out.size() < n) out.resize(n);
        return out.data();
    });
    out.resize(got);
    return ok;
}

std::vector<uint8_t> FileUtils::getFileData(const std::string& path) const {
    std::vector<uint8_t> out;
    getFileData(path, out);
    return out;
}

bool FileUtils::getFileData(const std::string& path, FileData& out) const {
    size_t got = 0;
    size_t capacity = 0;
    bool ok = readWhole(path, got, [&](size_t n) {
        if (capacity < n) {
            // Not zero-filled: every byte kept is read over.
            auto bigger = std::make_unique_for_overwrite<uint8_t[]>(n);
            if (got) std::memcpy(bigger.get(), out.bytes.get(), got);
            out.bytes = std::move(bigger);
            capacity = n;
        }
        return out.bytes.get();
    });
    out.size = got;
    if (!ok) out.bytes.reset();
    return ok;
}

int FileUtils::takeLock(const std::string& path) const {
    // Writers of one file (two windows on one data folder) take turns on its lock file; a writer that
    // cannot take the lock does not write.
    const int lockFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lockFd < 0) return -1;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(std::max(0.0, m_lockTimeout)));
    for (;;) {
        if (::flock(lockFd, LOCK_EX | LOCK_NB) == 0) return lockFd;
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
        // Short naps: a writer that saves again at once frees the lock only for a moment.
        ::usleep(100);
    }
    ::close(lockFd);
    return -1;
}

bool FileUtils::writeFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode) const {
    const int lockFd = takeLock(path);
    if (lockFd < 0) return false;
    const bool ok = writeLocked(path, data, size, mode);
    ::close(lockFd);
    return ok;
}

bool FileUtils::updateFileAtomic(
    const std::string& path,
    const std::function<Update(const std::vector<uint8_t>* current, std::string& next)>& change,
    unsigned mode) const {
    const int lockFd = takeLock(path);
    if (lockFd < 0) return false;
    bool ok = true;
    std::vector<uint8_t> current;
    struct stat st {};
    const bool exists = ::lstat(path.c_str(), &st) == 0;
    if (exists) ok = getFileData(path, current);
    if (ok) {
        std::string next;
        switch (change(exists ? &current : nullptr, next)) {
            case Update::Write:
                ok = writeLocked(path, next.data(), next.size(), mode);
                break;
            case Update::Remove:
                ok = ::unlink(path.c_str()) == 0 || errno == ENOENT;
                break;
            case Update::Keep:
                break;
        }
    }
    ::close(lockFd);
    return ok;
}

bool FileUtils::writeLocked(const std::string& path, const void* data, size_t size, unsigned mode) const {
    // Under the lock no other writer is between its open and its rename: a file left at a temporary name
    // is a killed writer's (or something planted) and goes, never opened.
    const fs::path target(path);
    const std::string stem = target.filename().string() + ".tmp";
    std::error_code ec;
    for (auto it = fs::directory_iterator(target.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, stem.size(), stem) == 0) ::unlink(it->path().c_str());
    }
    // A new file of our own under a random name: whatever is at a taken name is left alone and another
    // name is tried.
    std::string tmp;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        tmp = path + ".tmp-" + uniqueSuffix();
        fd = ::open(tmp.c_str(), flags, static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    const char* p = static_cast<const char*>(data);
    size_t done = 0;
    while (ok && done < size) {
        ssize_t n = ::write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    ok = (::fsync(fd) == 0) && ok;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

std::string FileUtils::keepAside(const std::string& path) const {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".damaged" + (n > 1 ? "-" + std::to_string(n) : std::string());
        // link() never replaces: a name already taken is skipped.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno != EEXIST) break;
    }
    // No hard links here: a random name cannot be taken.
    std::string aside = path + ".damaged-" + uniqueSuffix();
    return std::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
}

void FileUtils::setDataRoot(const std::string& root) {
    m_root = withSlash(root);
}

std::string FileUtils::getWritablePath() const {
    std::string p = m_root + "files/";
    createDirectory(p);
    return p;
}

std::string FileUtils::getWritableCachePath() const {
    std::string p = m_root + "cache/";
    createDirectory(p);
    return p;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool FileUtils::removeFile(const std::string& path) const {
    return std::remove(path.c_str()) == 0;
}

std::vector<std::string> FileUtils::listFolder(const std::string& path) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::time_t FileUtils::getModificationTime(const std::string& path) const {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mtime;
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::applyFolderAttributes(const std::string& path) const {
    if (!isDirectoryExist(path)) return false;
    auto addOwnerBits = [](const fs::path& dir) {
        struct stat st;
        if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return true;  // gone or not a folder
        if ((st.st_mode & S_IRWXU) == S_IRWXU) return true;
        return ::chmod(dir.c_str(), (st.st_mode & 07777) | S_IRWXU) == 0;
    };
    bool ok = addOwnerBits(path);
    std::error_code ec;
    // Links are not followed: nothing outside the folder is changed.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::none, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) ok = addOwnerBits(it->path()) && ok;
    }
    return ok && !ec;
}

}  // namespace engine
