#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "foundation/NSingleton.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Brings the unpacked resources up to the server's resource version: per version a list of archives, each
// archive downloaded, size-checked and unpacked into the resource folder; each finished version is saved.
class NPatch : public engine::Ref {
public:
    enum eState { eSTATE_LIST = 0, eSTATE_ZIP = 1, eSTATE_UNZIP = 2, eSTATE_IDLE = 3 };

    // Bounds of what the download server may name, checked before anything is allocated or fetched.
    static constexpr uint32_t kMaxArchives = 1000;
    static constexpr int32_t kMaxArchiveSize = 256 * 1024 * 1024;
    static constexpr uint64_t kMaxUnpackedSize = 1024ull * 1024 * 1024;
    static constexpr size_t kMaxEntryName = 512;
    static constexpr int64_t kMaxEntries = 20000;
    // A list holds at most kMaxArchives sizes and its count fixes its length: a longer body is cut there
    // as it arrives, never refused.
    static constexpr size_t kMaxListSize = 4 + 4 * size_t(kMaxArchives);

    // A version installs whole or not at all: each archive is unpacked into a staging folder, and only after
    // its last archive are the files moved in (a journal tells the next start to finish a move that was cut
    // short). They live in the install folder (InstallPath) with the names below.
    static constexpr const char* kStageFolder = "stage";
    static constexpr const char* kBackupFolder = "backup";
    static constexpr const char* kJournal = "journal";
    // Older builds kept them inside the resource folder under these names; the first start of this build
    // finishes or drops what they left there, once: afterwards an entry may bear such a name.
    static constexpr const char* kOldStageFolder = ":stage";
    static constexpr const char* kOldBackupFolder = ":backup";
    static constexpr const char* kOldJournal = ":journal";
    // Beside the resource folder: on its disk, so that each move is a rename, and outside it, so that no
    // entry can name what is there. Made by the first start of this build and kept.
    static std::string InstallPath();

    // What one staged archive brings: its files in the order to move them, and the folders they need.
    struct StagedArchive {
        std::vector<std::string> files;
        std::set<std::string> dirs;
    };

    NPatch();
    ~NPatch() override;

    // True (and the run prepared) when the installed resource version is below the server's. A version
    // whose files were being moved in when the game stopped is finished first.
    bool GetNeedPatch(int serverResourceVersion);
    // Finishes an interrupted move from its journal and clears what an interrupted unpack left.
    void FinishInterruptedInstall();
    virtual void StartDownListFile();
    void StartDownZipFile();
    void RequestPatchDown(const char* url, const char* name);
    void RecvPatchFile(engine::HttpClient* client, engine::HttpResponse* response);
    void OnDownComplete(const char* name);
    // Stages archive m_ZipIdx - 1 of the version and, after its last archive, moves the version in. Runs on
    // the unpacking thread while m_State is 2; the rendering thread leaves the members alone meanwhile.
    // A refusal's reason goes to `reason`.
    bool UnZip(const char* name, std::string* reason = nullptr);
    void OnUnZipComplete();
    virtual void OnRetry();
    void UpdateProgess();
    void ShowErrorPopup();
    // For a list or archive refused for its content: logged with its reason; no retry is offered.
    void ShowRefusedPopup(const char* name, const char* reason);

    // The archive sizes of a list file; false for a count that does not match the bytes or is too large, or
    // a size that no archive can have.
    static bool ReadPatchList(const uint8_t* data, size_t size, std::vector<int>& sizes);
    // The install journal's line: the version being moved in and its archive count. False for anything
    // else (a number that does not parse or is out of range, no archive, a longer file).
    static bool ReadJournal(const uint8_t* data, size_t size, int& version, unsigned long& count);
    static constexpr size_t kMaxJournalSize = 64;
    // An archive entry may only name a file below the resource folder.
    static bool IsSafeEntryName(const std::string& name);
    // Every folder on the way to the entry is a real folder (no link) or absent, and the entry itself a
    // regular file or absent.
    static bool IsSafeTarget(const std::string& res, const std::string& entry);

    int m_State = eSTATE_IDLE;
    int m_CurVersion = -1;
    int m_TargetVersion = -1;
    int m_ZipIdx = 0;
    int m_ZipCount = 0;
    std::vector<int> m_ZipSizes;
    std::string m_BaseUrl;
    // An archive is being unpacked beside the frames; its result comes through the main queue.
    bool IsUnpacking() const { return m_Unpacking; }

    // The archives of the version staged so far, by archive index.
    std::vector<StagedArchive> m_Staged;

private:
    void StartUnZip(const std::string& name);
    void OnUnZipDone(bool ok, const std::string& name, const std::string& reason);

    std::thread m_Worker;
    bool m_Unpacking = false;
    // Completions posted by the unpacking thread reach only the patcher that started them.
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
};

extern NPatch* g_pNPatch;
