#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

    NPatch() = default;
    ~NPatch() override = default;

    // True (and the run prepared) when the installed resource version is below the server's.
    bool GetNeedPatch(int serverResourceVersion);
    virtual void StartDownListFile();
    void StartDownZipFile();
    void RequestPatchDown(const char* url, const char* name);
    void RecvPatchFile(engine::HttpClient* client, engine::HttpResponse* response);
    void OnDownComplete(const char* name);
    bool UnZip(const char* name);
    void OnUnZipComplete();
    virtual void OnRetry();
    void UpdateProgess();
    void ShowErrorPopup();

    // The archive sizes of a list file; false for a count that does not match the bytes or is too large, or
    // a size that no archive can have.
    static bool ReadPatchList(const uint8_t* data, size_t size, std::vector<int>& sizes);
    // An archive entry may only name a file below the resource folder.
    static bool IsSafeEntryName(const std::string& name);

    int m_State = eSTATE_IDLE;
    int m_CurVersion = -1;
    int m_TargetVersion = -1;
    int m_ZipIdx = 0;
    int m_ZipCount = 0;
    std::vector<int> m_ZipSizes;
    std::string m_BaseUrl;
};

extern NPatch* g_pNPatch;
