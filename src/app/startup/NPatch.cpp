#include "app/startup/NPatch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "app/bridge/NMessageBox.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGamePatch.h"
#include "app/startup/NSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/HttpClient.h"
#include "foundation/NHelper.h"
#include "model/NGameConfig.h"
#include "net/NHttpTransport.h"

NPatch* g_pNPatch = NSingleton<NPatch>::GetInstance();

// The main queue is made before the patcher so that it outlives it (statics go in the reverse order): the
// destructor waits for an unpacking thread, which may still post to the queue, even as the process ends.
NPatch::NPatch() {
    engine::MainQueue::getInstance();
}

NPatch::~NPatch() {
    if (m_Worker.joinable()) m_Worker.join();
}

namespace {

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out) {
    return engine::FileUtils::getInstance().getFileData(path, out);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

std::string PatchFile(const char* name) {
    return NHelper::GetPatchFilePath() + "/" + name;
}

std::string ResPath(const std::string& res, const std::string& name) {
    return res + "/" + name;
}

// Where an install keeps its staging folder, the old files it replaces and its journal.
struct InstallPlace {
    std::string dir;
    const char* stage;
    const char* backup;
    const char* journal;

    std::string Stage() const { return dir + "/" + stage; }
    std::string Backup() const { return dir + "/" + backup; }
    std::string Journal() const { return dir + "/" + journal; }
    std::string StageDir(size_t archive) const { return Stage() + "/" + std::to_string(archive); }
};

InstallPlace Install() {
    return {NPatch::InstallPath(), NPatch::kStageFolder, NPatch::kBackupFolder, NPatch::kJournal};
}

// Where older builds kept them.
InstallPlace OldInstall(const std::string& res) {
    return {res, NPatch::kOldStageFolder, NPatch::kOldBackupFolder, NPatch::kOldJournal};
}

// The journal, the lock file of its write and what a write cut short left at a temporary name.
void RemoveJournal(const InstallPlace& place) {
    const std::string journal = place.Journal();
    RemoveFile(journal);
    RemoveFile(journal + ".lock");
    const std::string tmp = std::string(place.journal) + ".tmp";
    for (const std::string& name : engine::FileUtils::getInstance().listFolder(place.dir))
        if (name.compare(0, tmp.size(), tmp) == 0) RemoveFile(place.dir + "/" + name);
}

void RemoveTree(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Creates the missing folders on the way to the entry below `root`, noting each one made; a folder that is
// there must be a real one.
bool MakeParents(const std::string& root, const std::string& entry, std::vector<std::string>* made) {
    size_t slash = 0;
    while ((slash = entry.find('/', slash)) != std::string::npos) {
        const std::string path = root + "/" + entry.substr(0, slash);
        ++slash;
        if (::mkdir(path.c_str(), 0755) == 0) {
            if (made) made->push_back(path);
            continue;
        }
        struct stat st {};
        if (errno != EEXIST || ::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    }
    return true;
}

// Copies one entry into a new file of our own in the staging folder; false leaves no file behind.
bool UnpackEntry(zip_t* za, zip_uint64_t index, const std::string& target, uint64_t& budget) {
    zip_file_t* entry = zip_fopen_index(za, index, 0);
    if (!entry) return false;
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        zip_fclose(entry);
        return false;
    }
    bool ok = true;
    char chunk[8192];
    for (;;) {
        zip_int64_t n = zip_fread(entry, chunk, sizeof(chunk));
        if (n < 0 || uint64_t(n) > budget) {
            ok = false;
            break;
        }
        if (n == 0) break;
        budget -= uint64_t(n);
        for (zip_int64_t done = 0; ok && done < n;) {
            ssize_t w = ::write(fd, chunk + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
        if (!ok) break;
    }
    // A CRC or length fault of the entry shows on close.
    if (zip_fclose(entry) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) RemoveFile(target);
    return ok;
}

bool IsLink(zip_t* za, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0) return true;
    if (system != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Moves a staged version into the resource folder. The journal goes first, so that a move cut short is
// finished by the next start; a move that fails here puts every file back where it was (and the new ones
// back into the staging folder, so that a retry of the last archive can move the version again).
bool MoveStagedIn(const std::string& res, int version, const std::vector<NPatch::StagedArchive>& archives) {
    const InstallPlace place = Install();
    // The last archive that holds an entry gives its file; earlier copies are dropped first, so that each
    // entry is in one staging folder only and the next start may move them in any order.
    std::map<std::string, size_t> holder;
    for (size_t a = 0; a < archives.size(); ++a)
        for (const std::string& f : archives[a].files) holder[f] = a;
    for (size_t a = 0; a < archives.size(); ++a)
        for (const std::string& f : archives[a].files)
            if (holder[f] != a) RemoveFile(place.StageDir(a) + "/" + f);
    char line[64];
    std::snprintf(line, sizeof(line), "%d %zu\n", version, archives.size());
    if (!engine::FileUtils::getInstance().writeFileAtomic(place.Journal(), line, std::strlen(line)))
        return false;
    const std::string backup = place.Backup();
    struct Moved {
        std::string entry;
        size_t archive;
        bool kept;
    };
    std::vector<Moved> moved;
    std::vector<std::string> made;
    bool ok = true;
    for (size_t a = 0; ok && a < archives.size(); ++a) {
        for (const std::string& entry : archives[a].files) {
            if (holder[entry] != a) continue;
            const std::string staged = place.StageDir(a) + "/" + entry;
            const std::string target = ResPath(res, entry);
            const std::string old = backup + "/" + entry;
            if (!NPatch::IsSafeTarget(res, entry) || !MakeParents(res, entry, &made)) {
                ok = false;
                break;
            }
            struct stat st {};
            const bool kept = ::lstat(target.c_str(), &st) == 0;
            if (kept &&
                ((::mkdir(backup.c_str(), 0755) != 0 && errno != EEXIST) ||
                 !MakeParents(backup, entry, nullptr) || std::rename(target.c_str(), old.c_str()) != 0)) {
                ok = false;
                break;
            }
            if (std::rename(staged.c_str(), target.c_str()) != 0) {
                if (kept) std::rename(old.c_str(), target.c_str());
                ok = false;
                break;
            }
            moved.push_back({entry, a, kept});
        }
    }
    if (!ok) {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            const std::string target = ResPath(res, it->entry);
            std::rename(target.c_str(), (place.StageDir(it->archive) + "/" + it->entry).c_str());
            if (it->kept) std::rename((backup + "/" + it->entry).c_str(), target.c_str());
        }
        for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
        RemoveTree(backup);
        RemoveJournal(place);
        return false;
    }
    RemoveTree(place.Stage());
    RemoveTree(backup);
    return true;
}

}  // namespace

bool NPatch::ReadPatchList(const uint8_t* data, size_t size, std::vector<int>& sizes) {
    sizes.clear();
    if (!data || size < 4) return false;
    uint32_t count =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    // The count fixes the list's length: bytes after its sizes are not part of it.
    if (count > kMaxArchives || size < 4 + size_t(count) * 4) return false;
    sizes.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* p = data + 4 + i * 4;
        int32_t v =
            int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        if (v <= 0 || v > kMaxArchiveSize) {
            sizes.clear();
            return false;
        }
        sizes.push_back(v);
    }
    return true;
}

bool NPatch::IsSafeEntryName(const std::string& name) {
    if (name.empty() || name.size() > kMaxEntryName || name.front() == '/') return false;
    if (name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        // An empty part is only allowed as the end of a folder entry ("dir/").
        if (part == "." || part == ".." || (part.empty() && end != name.size())) return false;
        start = end + 1;
    }
    return true;
}

bool NPatch::IsSafeTarget(const std::string& res, const std::string& entry) {
    std::string path = res;
    size_t start = 0;
    for (;;) {
        size_t slash = entry.find('/', start);
        const bool last = slash == std::string::npos;
        path += "/" + entry.substr(start, last ? std::string::npos : slash - start);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
        if (last) return S_ISREG(st.st_mode);
        if (!S_ISDIR(st.st_mode)) return false;
        start = slash + 1;
    }
}

bool NPatch::GetNeedPatch(int serverResourceVersion) {
    // A run in progress is not prepared again under its unpacking thread.
    if (m_Unpacking) return true;
    if (m_State == eSTATE_IDLE) FinishInterruptedInstall();
    const int installed = g_pNGameConfig->GetResVersion();
    if (installed >= serverResourceVersion) return false;
    m_CurVersion = installed;
    m_TargetVersion = serverResourceVersion;
    m_BaseUrl = std::string(GetCDNUrl()) + "/patch_test_and/";
    if (m_BaseUrl.size() >= 1024) m_BaseUrl.resize(1023);
    return true;
}

bool NPatch::ReadJournal(const uint8_t* data, size_t size, int& version, unsigned long& count) {
    version = -1;
    count = 0;
    if (!data || size == 0 || size > kMaxJournalSize) return false;
    // "<version> <archives>\n", as the move writes it: two decimal numbers and nothing else.
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t pos = 0;
    auto number = [&](uint64_t limit, uint64_t& out) {
        const size_t start = pos;
        out = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            out = out * 10 + uint64_t(text[pos] - '0');
            if (out > limit || pos - start >= 10) return false;
            ++pos;
        }
        return pos > start;
    };
    uint64_t v = 0, n = 0;
    if (!number(uint64_t(INT32_MAX), v) || pos >= text.size() || text[pos++] != ' ' ||
        !number(kMaxArchives, n))
        return false;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    // A journal naming no archive moved nothing: it cannot stand for a version.
    if (pos != text.size() || n == 0) return false;
    version = int(v);
    count = (unsigned long)n;
    return true;
}

namespace {

// Finishes a move cut short from the place's journal, or drops an unpack cut short, and clears the place.
void RecoverInstall(const std::string& res, const InstallPlace& place) {
    const std::string journal = place.Journal();
    int version = -1;
    unsigned long count = 0;
    struct stat st {};
    if (::lstat(journal.c_str(), &st) == 0) {
        // Read with a bound: the journal is one short line, whatever size the file has grown to.
        uint8_t line[NPatch::kMaxJournalSize + 1];
        size_t got = 0;
        const int fd = S_ISREG(st.st_mode) ? ::open(journal.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (fd >= 0) {
            for (;;) {
                const ssize_t n = ::read(fd, line + got, sizeof(line) - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                got += size_t(n);
                if (got == sizeof(line)) break;
            }
            ::close(fd);
        }
        if (!NPatch::ReadJournal(line, got, version, count))
            std::fprintf(stderr,
                         "NPatch: the install journal cannot be read; it is cleared and the version is "
                         "fetched again\n");
    }
    bool finished = version >= 0;
    // Each entry is in one archive's folder only (earlier copies were dropped before the move began), so
    // the order of the moves does not matter.
    for (unsigned long i = 0; finished && i < count; ++i) {
        const std::string dir = place.StageDir(i);
        std::error_code ec;
        std::vector<std::string> files;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && !it->is_symlink(ec))
                files.push_back(std::filesystem::relative(it->path(), dir, ec).generic_string());
        for (const std::string& entry : files) {
            if (!NPatch::IsSafeEntryName(entry) || !NPatch::IsSafeTarget(res, entry) ||
                !MakeParents(res, entry, nullptr) ||
                std::rename((dir + "/" + entry).c_str(), ResPath(res, entry).c_str()) != 0) {
                finished = false;
                break;
            }
        }
    }
    if (version >= 0) {
        if (finished && version > g_pNGameConfig->GetResVersion()) {
            g_pNGameConfig->SetResVersion(version);
            g_pNGameConfig->SaveConfig();
        }
        // A move that cannot be finished leaves the old version number: the whole version is fetched again.
        if (!finished)
            std::fprintf(stderr, "NPatch: version %d could not be finished; it is fetched again\n", version);
    }
    RemoveTree(place.Stage());
    RemoveTree(place.Backup());
    RemoveJournal(place);
}

}  // namespace

std::string NPatch::InstallPath() {
    return NHelper::GetResFilePath() + "Install";
}

void NPatch::FinishInterruptedInstall() {
    const std::string res = NHelper::GetResFilePath();
    if (res.empty()) return;
    const std::string install = InstallPath();
    struct stat st {};
    if (::lstat(install.c_str(), &st) != 0) {
        // The first start of this build: an older one may have left its install inside the resource folder.
        // The install folder is made only once that is done, so a start cut short here does it again.
        RecoverInstall(res, OldInstall(res));
    } else if (!S_ISDIR(st.st_mode)) {
        RemoveFile(install);
    }
    ::mkdir(install.c_str(), 0755);
    RecoverInstall(res, Install());
    // Downloads of an earlier run that stopped before using them.
    const std::string patch = NHelper::GetPatchFilePath();
    for (const std::string& name : engine::FileUtils::getInstance().listFolder(patch))
        RemoveTree(patch + "/" + name);
}

void NPatch::StartDownListFile() {
    m_State = eSTATE_LIST;
    const int v = m_CurVersion + 1;
    char path[64], name[64];
    std::snprintf(path, sizeof(path), "patch_%d/", v);
    std::snprintf(name, sizeof(name), "patchlist_%d.dat", v);
    RequestPatchDown((m_BaseUrl + path + name).c_str(), name);
}

void NPatch::StartDownZipFile() {
    m_State = eSTATE_ZIP;
    const int v = m_CurVersion + 1;
    char path[64], name[64];
    std::snprintf(path, sizeof(path), "patch_%d/Zip/", v);
    std::snprintf(name, sizeof(name), "patch_%d_%d.zip", v, m_ZipIdx);
    RequestPatchDown((m_BaseUrl + path + name).c_str(), name);
}

void NPatch::RequestPatchDown(const char* url, const char* name) {
    if (!url || !*url) return;
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setResponseCallback(this, httpresponse_selector(NPatch::RecvPatchFile));
    request->setTag(name ? name : "");
    // Each kind of file is capped at what it can hold, so an endless body stops at once.
    size_t cap = kMaxListSize;
    if (m_State == eSTATE_ZIP)
        cap = m_ZipIdx >= 0 && m_ZipIdx < int(m_ZipSizes.size()) ? size_t(m_ZipSizes[size_t(m_ZipIdx)])
                                                                 : size_t(kMaxArchiveSize);
    request->setMaxResponseSize(cap);
    request->setCutAtMaxResponseSize(m_State == eSTATE_LIST);
    // An archive is written to its file by the transfer's worker as it arrives, never held in memory.
    if (m_State == eSTATE_ZIP) request->setResponseFile(PatchFile(request->getTag().c_str()));
    NHttpTransportSend(request);
    request->release();
}

void NPatch::RecvPatchFile(engine::HttpClient*, engine::HttpResponse* response) {
    engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    // Only the engine's success counts: a 226 after a cut transfer is not a whole file.
    if (!request || !response->isSucceed()) {
        std::fprintf(stderr, "NPatch: %s could not be downloaded: %s\n",
                     request ? request->getTag().c_str() : "?",
                     response ? response->getErrorBuffer().c_str() : "no response");
        ShowErrorPopup();
        return;
    }
    const std::string& tag = request->getTag();
    // An archive is on disk already, capped at its listed size by the transfer.
    if (m_State == eSTATE_ZIP && !request->getResponseFile().empty()) {
        OnDownComplete(tag.c_str());
        return;
    }
    const std::vector<char>& body = response->getResponseBody();
    if (body.empty()) {
        ShowErrorPopup();
        return;
    }
    FILE* file = std::fopen(PatchFile(tag.c_str()).c_str(), "wb");
    if (!file) {
        ShowErrorPopup();
        return;
    }
    bool ok = std::fwrite(body.data(), 1, body.size(), file) == body.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok) {
        RemoveFile(PatchFile(tag.c_str()));
        ShowErrorPopup();
        return;
    }
    OnDownComplete(tag.c_str());
}

void NPatch::OnDownComplete(const char* name) {
    if (!name) return;
    const std::string path = PatchFile(name);
    if (m_State == eSTATE_LIST) {
        std::vector<uint8_t> data;
        std::vector<int> sizes;
        const bool read = ReadWhole(path, data);
        const bool ok = read && ReadPatchList(data.data(), data.size(), sizes);
        RemoveFile(path);
        if (!ok) {
            if (!read) {
                ShowErrorPopup();
                return;
            }
            ShowRefusedPopup(name, "the list does not hold a count and its archive sizes");
            return;
        }
        m_ZipSizes = std::move(sizes);
        m_ZipIdx = 0;
        // A new version starts from an empty staging folder.
        m_Staged.clear();
        RemoveTree(Install().Stage());
        m_ZipCount = int(m_ZipSizes.size());
        if (m_ZipCount > 0) {
            StartDownZipFile();
            UpdateProgess();
        } else {
            OnUnZipComplete();
        }
        return;
    }
    if (m_State != eSTATE_ZIP) return;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || m_ZipIdx < 0 || m_ZipIdx >= int(m_ZipSizes.size()) ||
        size != uintmax_t(m_ZipSizes[size_t(m_ZipIdx)])) {
        RemoveFile(path);
        std::fprintf(stderr, "NPatch: %s does not have the size its list gives\n", name);
        ShowErrorPopup();
        return;
    }
    ++m_ZipIdx;
    m_State = eSTATE_UNZIP;
    StartUnZip(name);
}

// Unpacking runs on a thread of its own so that the title keeps drawing; the result comes back through
// the main queue.
void NPatch::StartUnZip(const std::string& name) {
    if (m_Worker.joinable()) m_Worker.join();
    // The folders are looked up (and their names kept) here, so the unpacking thread only reads them.
    NHelper::GetResFilePath();
    NHelper::GetPatchFilePath();
    m_Unpacking = true;
    std::weak_ptr<int> alive = m_Alive;
    m_Worker = std::thread([this, name, alive] {
        std::string reason;
        const bool ok = UnZip(name.c_str(), &reason);
        engine::MainQueue::getInstance().post([this, name, alive, ok, reason] {
            if (!alive.expired()) OnUnZipDone(ok, name, reason);
        });
    });
}

void NPatch::OnUnZipDone(bool ok, const std::string& name, const std::string& reason) {
    m_Unpacking = false;
    RemoveFile(PatchFile(name.c_str()));
    if (ok)
        OnUnZipComplete();
    else
        ShowRefusedPopup(name.c_str(), reason.c_str());
}

bool NPatch::UnZip(const char* name, std::string* reason) {
    std::string ignored;
    std::string& why = reason ? *reason : ignored;
    auto refuse = [&why](std::string text) {
        if (why.empty()) why = std::move(text);
        return false;
    };
    if (!name) return refuse("no archive");
    const std::string res = NHelper::GetResFilePath();
    if (res.empty()) return refuse("no resource folder");
    const size_t index = m_ZipIdx > 0 ? size_t(m_ZipIdx - 1) : 0;
    if (m_Staged.size() > index) m_Staged.resize(index);
    const std::string stage = Install().StageDir(index);
    RemoveTree(stage);

    int error = 0;
    zip_t* za = zip_open(PatchFile(name).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) return refuse("not a readable archive (zip error " + std::to_string(error) + ")");
    const zip_int64_t count = zip_get_num_entries(za, 0);
    // Every entry is checked before anything is written: its name, its size, and where it lands.
    std::vector<std::pair<zip_uint64_t, std::string>> files;
    StagedArchive staged;
    std::set<std::string> named;
    uint64_t declared = 0;
    bool ok = count >= 0 && count <= kMaxEntries;
    if (!ok) refuse(std::to_string(count) + " entries, more than " + std::to_string(kMaxEntries));
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const char* entryName = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        std::string entry = entryName ? entryName : "";
        zip_stat_t st;
        zip_stat_init(&st);
        if (!entryName || !IsSafeEntryName(entry)) {
            ok = refuse("entry " + std::to_string(i) + " has a name that is not a path below the folder");
            break;
        }
        if (IsLink(za, zip_uint64_t(i)) || zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0) {
            ok = refuse("entry \"" + entry + "\" is a link or cannot be read");
            break;
        }
        if (entry.back() == '/') continue;
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxUnpackedSize - declared) {
            ok = refuse("entry \"" + entry + "\" takes the archive past " + std::to_string(kMaxUnpackedSize) +
                        " unpacked bytes");
            break;
        }
        declared += st.size;
        files.emplace_back(zip_uint64_t(i), entry);
        if (named.insert(entry).second) staged.files.push_back(entry);
        for (size_t slash = entry.find('/'); slash != std::string::npos; slash = entry.find('/', slash + 1))
            staged.dirs.insert(entry.substr(0, slash));
    }
    // A file where a folder must be ("a/b" and "a"), in this archive, an earlier one or the folder itself.
    std::set<std::string> earlierFiles, earlierDirs;
    for (const StagedArchive& a : m_Staged) {
        earlierFiles.insert(a.files.begin(), a.files.end());
        earlierDirs.insert(a.dirs.begin(), a.dirs.end());
    }
    for (const std::string& file : staged.files)
        if (ok && (staged.dirs.count(file) || earlierDirs.count(file) || !IsSafeTarget(res, file)))
            ok = refuse("\"" + file + "\" lands where a folder, a link or no regular file is");
    for (const std::string& dir : staged.dirs)
        if (ok && earlierFiles.count(dir)) ok = refuse("\"" + dir + "\" is a file of an earlier archive");

    uint64_t budget = kMaxUnpackedSize;
    std::error_code ec;
    if (ok) std::filesystem::create_directories(stage, ec);
    ok = ok && !ec;
    if (!ok) refuse("the staging folder cannot be made");
    for (const auto& [i, entry] : files) {
        if (!ok) break;
        ok = MakeParents(stage, entry, nullptr) && UnpackEntry(za, i, stage + "/" + entry, budget);
        if (!ok)
            refuse("entry \"" + entry + "\" cannot be unpacked (damaged, larger than it says, or no room)");
    }
    zip_close(za);
    if (!ok) {
        RemoveTree(stage);
        if (m_Staged.empty()) RemoveTree(Install().Stage());
        return false;
    }
    m_Staged.push_back(std::move(staged));
    if (m_ZipIdx < m_ZipCount) return true;
    if (!MoveStagedIn(res, m_CurVersion + 1, m_Staged))
        return refuse("the version cannot be moved into the resource folder");
    m_Staged.clear();
    return true;
}

void NPatch::OnUnZipComplete() {
    if (m_ZipIdx < m_ZipCount) {
        StartDownZipFile();
        UpdateProgess();
        return;
    }
    m_CurVersion += 1;
    g_pNGameConfig->SetResVersion(m_CurVersion);
    g_pNGameConfig->SaveConfig();
    // The version is recorded: the journal of its move is no longer needed.
    RemoveJournal(Install());
    if (m_CurVersion >= m_TargetVersion) {
        // Folder attributes of the writable area are the platform's; this desktop keeps them as they are.
        m_State = eSTATE_IDLE;
        if (NTitleScene* title = NTitleScene::GetRunningTitle())
            title->SetTitleState(NTitleScene::eTITLE_STATE_LOAD);
        return;
    }
    StartDownListFile();
    UpdateProgess();
}

void NPatch::OnRetry() {
    switch (m_State) {
        case eSTATE_LIST:
            StartDownListFile();
            break;
        case eSTATE_ZIP:
            StartDownZipFile();
            break;
        default:
            if (m_ZipIdx > 0) --m_ZipIdx;
            StartDownZipFile();
            break;
    }
}

void NPatch::UpdateProgess() {
    NTitleScene* title = NTitleScene::GetRunningTitle();
    NUiGamePatch* window = title ? title->getUiGamePatch() : nullptr;
    if (!window) return;
    // A version without archives is not yet known to have any: it starts at 0 of 1, never at 0 of 0.
    const int count = m_ZipCount > 0 ? m_ZipCount : 1;
    const int done = m_ZipCount > 0 ? m_ZipIdx : 0;
    window->SetPatchProgress(m_CurVersion + 1, m_TargetVersion, done, count);
}

// A patch refused for what it holds would be refused again by every retry: the reason goes to the log and
// the box ends the game; the next start fetches the version again.
void NPatch::ShowRefusedPopup(const char* name, const char* reason) {
    std::fprintf(stderr, "NPatch: %s is refused: %s\n", name ? name : "?", reason && *reason ? reason : "?");
    NMessageBox(eMESSAGEBOX_TYPE_EXIT_GAME, eMESSAGEBOX_BTN_FLAG_ONE, "Failed to download",
                "Failed to download resource files.\n Please start the game again later.", "End", "");
}

void NPatch::ShowErrorPopup() {
    NMessageBox(eMESSAGEBOX_TYPE_PATCH_FAIL, eMESSAGEBOX_BTN_FLAG_TWO, "Failed to download",
                "Failed to download resource files.\n Try again?", "Retry", "End");
}
