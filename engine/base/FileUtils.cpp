#include "engine/base/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string withSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}

std::string defaultRoot() {
    if (const char* env = std::getenv("QB_DATA_DIR"); env && *env) return withSlash(env);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "quirbos/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return withSlash(home) + ".local/share/quirbos/";
    return "/tmp/quirbos/";
}
}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() : m_root(defaultRoot()) {}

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

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (filename[0] == '/') return isFileExist(filename) ? filename : "";
    for (const auto& dir : m_searchPaths) {
        std::string candidate = dir + filename;
        if (isFileExist(candidate)) return candidate;
    }
    return isFileExist(filename) ? filename : "";
}

bool FileUtils::getFileData(const std::string& path, std::vector<uint8_t>& out) const {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

std::vector<uint8_t> FileUtils::getFileData(const std::string& path) const {
    std::vector<uint8_t> out;
    getFileData(path, out);
    return out;
}

bool FileUtils::writeFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode) const {
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    ::chmod(tmp.c_str(), mode);
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    ok = (std::fflush(f) == 0) && ok;
    ok = (::fsync(::fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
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
