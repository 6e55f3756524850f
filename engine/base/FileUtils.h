#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Resource lookup and the application's own folders.
// The writable folder ("<root>/files/") and the writable cache folder ("<root>/cache/") sit side by side
// under one root: by default the user's data folder (from HOME or, without it, the password database), or
// $QB_DATA_DIR, or what setDataRoot sets. With no home at all it is a private folder under the temporary
// folder (see privateTempRoot).
class FileUtils {
public:
    static FileUtils& getInstance();

    // Search paths: a relative file name is looked up in each, front first, then as it stands.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // The path of the first match, or "" when the file is found nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    // The same without telling the observer below: for a file that may be absent by design.
    std::string findFile(const std::string& filename) const;
    // Told every relative name that fullPathForFilename finds nowhere (a whole-game run lists them).
    void setMissingFileObserver(std::function<void(const std::string&)> observer) {
        m_missing = std::move(observer);
    }

    // The whole file, read in "rb" mode; false (and empty data) when it cannot be read.
    bool getFileData(const std::string& path, std::vector<uint8_t>& out) const;
    std::vector<uint8_t> getFileData(const std::string& path) const;
    // The same into a buffer that is not zero-filled first (large files read once, parsed in place).
    struct FileData {
        std::unique_ptr<uint8_t[]> bytes;
        size_t size = 0;
    };
    bool getFileData(const std::string& path, FileData& out) const;
    // Writes through a temporary file and a rename, so a crash never leaves a half-written file. Writers
    // of one file take turns on "<path>.lock" and each writes a temporary name of its own, so two processes
    // saving one file never remove each other's: the last rename wins and a reader sees one whole file or
    // the other.
    // A writer waits for the lock at most getLockTimeout() seconds (a holder that was stopped never lets go)
    // and then fails, so the caller keeps its data and saves again later.
    bool writeFileAtomic(const std::string& path, const void* data, size_t size, unsigned mode = 0644) const;
    // What an update does with the file once it has seen it.
    enum class Update { Write, Remove, Keep };
    // Reads, changes and writes one file under its lock, so two processes changing it never lose each
    // other's change. `change` gets the current bytes (null when there is no file), fills `next` and says
    // what to do; it may keep a damaged file aside (keepAside) before it is written over. False when the
    // lock, the read or the write failed: the file is then as it was.
    bool updateFileAtomic(
        const std::string& path,
        const std::function<Update(const std::vector<uint8_t>* current, std::string& next)>& change,
        unsigned mode = 0644) const;
    void setLockTimeout(double seconds) { m_lockTimeout = seconds; }
    double getLockTimeout() const { return m_lockTimeout; }
    // Moves a damaged file out of the way under a name of its own ("<path>.damaged", then ".damaged-2" ...),
    // never over an earlier copy. The name used, or "" when it could not be moved.
    std::string keepAside(const std::string& path) const;

    void setDataRoot(const std::string& root);
    // The root a process starts with, from its environment.
    static std::string defaultDataRoot();
    // "<tempDir>/quirbos-<uid>/", made with mode 0700, when it is this user's own private folder; else a
    // fresh private folder beside it; "" when none can be made. Ends in "/".
    static std::string privateTempRoot(const std::string& tempDir);
    const std::string& getDataRoot() const { return m_root; }
    // Both end in "/" and are created on first use.
    std::string getWritablePath() const;
    std::string getWritableCachePath() const;

    bool createDirectory(const std::string& path) const;  // with its parents
    bool removeFile(const std::string& path) const;
    // Names of the entries of a folder (no "." or ".."), sorted.
    std::vector<std::string> listFolder(const std::string& path) const;
    // Modification time, or 0 when the file does not exist.
    std::time_t getModificationTime(const std::string& path) const;
    bool isFileExist(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // Gives the folder `path` and every folder below it the application's folder attributes: the owner may
    // list, enter and write each (other permission bits stay). Called after a patch unpacked new folders.
    // False when `path` is no folder or a folder could not be changed.
    bool applyFolderAttributes(const std::string& path) const;

private:
    bool writeLocked(const std::string& path, const void* data, size_t size, unsigned mode) const;
    // The lock file's descriptor, held; -1 when it cannot be opened or taken in time.
    int takeLock(const std::string& path) const;
    FileUtils();
    std::vector<std::string> m_searchPaths;
    std::string m_root;
    std::function<void(const std::string&)> m_missing;
    // Long enough for any live writer (a save takes milliseconds), short enough that a stopped one costs
    // the drawing thread one stall, not the game.
    double m_lockTimeout = 2.0;
};

}  // namespace engine
