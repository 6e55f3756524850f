#include "app/startup/NPatch.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/bridge/NMessageBox.h"
#include "app/shell/NTitleScene.h"
#include "app/shell/NUiGamePatch.h"
#include "app/startup/NSettings.h"
#include "engine/base/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "foundation/NHelper.h"
#include "model/NGameConfig.h"
#include "net/NHttpTransport.h"

NPatch* g_pNPatch = NSingleton<NPatch>::GetInstance();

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

// Unpacks one entry to a temporary file next to its target; false leaves no temporary file behind.
bool UnpackEntry(zip_t* za, zip_uint64_t index, const std::string& temp, uint64_t& budget) {
    zip_file_t* entry = zip_fopen_index(za, index, 0);
    if (!entry) return false;
    FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out) {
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
        if (std::fwrite(chunk, 1, size_t(n), out) != size_t(n)) {
            ok = false;
            break;
        }
    }
    // A CRC or length fault of the entry shows on close.
    if (zip_fclose(entry) != 0) ok = false;
    if (std::fclose(out) != 0) ok = false;
    if (!ok) RemoveFile(temp);
    return ok;
}

bool IsLink(zip_t* za, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &system, &attributes) != 0) return true;
    if (system != ZIP_OPSYS_UNIX) return false;
    return ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

}  // namespace

bool NPatch::ReadPatchList(const uint8_t* data, size_t size, std::vector<int>& sizes) {
    sizes.clear();
    if (!data || size < 4) return false;
    uint32_t count =
        uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
    if (count > kMaxArchives || size != 4 + size_t(count) * 4) return false;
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
    if (name.find(':') != std::string::npos) return false;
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

bool NPatch::GetNeedPatch(int serverResourceVersion) {
    const int installed = g_pNGameConfig->GetResVersion();
    if (installed >= serverResourceVersion) return false;
    m_CurVersion = installed;
    m_TargetVersion = serverResourceVersion;
    m_BaseUrl = std::string(GetCDNUrl()) + "/patch_test_and/";
    if (m_BaseUrl.size() >= 1024) m_BaseUrl.resize(1023);
    return true;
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
    NHttpTransportSend(request);
    request->release();
}

void NPatch::RecvPatchFile(engine::HttpClient*, engine::HttpResponse* response) {
    engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    if (!request || (!response->isSucceed() && response->getResponseCode() != 226) ||
        response->getResponseBody().empty()) {
        ShowErrorPopup();
        return;
    }
    const std::vector<char>& body = response->getResponseBody();
    // An archive larger than any the list may name is not even written.
    if (m_State == eSTATE_ZIP && body.size() > size_t(kMaxArchiveSize)) {
        ShowErrorPopup();
        return;
    }
    const std::string& tag = request->getTag();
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
        const bool ok = ReadWhole(path, data) && ReadPatchList(data.data(), data.size(), sizes);
        RemoveFile(path);
        if (!ok) {
            ShowErrorPopup();
            return;
        }
        m_ZipSizes = std::move(sizes);
        m_ZipIdx = 0;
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
    std::vector<uint8_t> data;
    if (!ReadWhole(path, data) || m_ZipIdx < 0 || m_ZipIdx >= int(m_ZipSizes.size()) ||
        data.size() != size_t(m_ZipSizes[size_t(m_ZipIdx)])) {
        RemoveFile(path);
        ShowErrorPopup();
        return;
    }
    ++m_ZipIdx;
    m_State = eSTATE_UNZIP;
    const bool unpacked = UnZip(name);
    RemoveFile(path);
    if (unpacked)
        OnUnZipComplete();
    else
        ShowErrorPopup();
}

bool NPatch::UnZip(const char* name) {
    if (!name) return false;
    int error = 0;
    zip_t* za = zip_open(PatchFile(name).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!za) return false;
    zip_int64_t count = zip_get_num_entries(za, 0);
    const std::string res = NHelper::GetResFilePath();
    // Every entry goes to a temporary name first; only when all are written do they replace the old files,
    // so a broken archive leaves the installed resources as they were.
    std::vector<std::pair<std::string, std::string>> staged;
    uint64_t budget = kMaxUnpackedSize;
    bool ok = count >= 0 && !res.empty();
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        const char* entryName = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!entryName) {
            ok = false;
            break;
        }
        std::string entry = entryName;
        if (!IsSafeEntryName(entry) || IsLink(za, zip_uint64_t(i))) {
            ok = false;
            break;
        }
        if (entry.back() == '/') continue;
        const std::string target = res + "/" + entry;
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ec);
        if (ec) {
            ok = false;
            break;
        }
        const std::string temp = target + ".part";
        if (!UnpackEntry(za, zip_uint64_t(i), temp, budget)) {
            ok = false;
            break;
        }
        staged.emplace_back(temp, target);
    }
    zip_close(za);
    if (ok) {
        for (const auto& [temp, target] : staged)
            if (std::rename(temp.c_str(), target.c_str()) != 0) ok = false;
    }
    if (!ok)
        for (const auto& file : staged) RemoveFile(file.first);
    return ok;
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

void NPatch::ShowErrorPopup() {
    NMessageBox(eMESSAGEBOX_TYPE_PATCH_FAIL, eMESSAGEBOX_BTN_FLAG_TWO, "Failed to download",
                "Failed to download resource files.\n Try again?", "Retry", "End");
}
