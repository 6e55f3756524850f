#include "model/NGameConfig.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/bridge/NMessageBox.h"
#include "app/shell/NTitleScene.h"
#include "app/startup/NPatch.h"
#include "app/startup/NSettings.h"
#include "battle/NStage.h"
#include "engine/base/FileUtils.h"
#include "engine/platform/CredentialStore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "foundation/FileMem.h"

NGameConfig* g_pNGameConfig = NGameConfig::GetInstance();

namespace {

constexpr size_t kFileSize = 144;
constexpr long kPasswordOffset = 66;

// A field cut by the end of the file takes the bytes that are there; the rest keep the default's bytes.
template <typename V>
void ReadLE(File& f, V& value) {
    uint8_t b[sizeof(V)];
    V current = value;
    std::memcpy(b, &current, sizeof b);  // little-endian host: the default's bytes stay where nothing is read
    f.Read(b, static_cast<int>(sizeof b));
    std::memcpy(&value, b, sizeof b);
}

// The file is 144 bytes; anything much larger is not ours.
constexpr off_t kMaxFileSize = 4096;

// Reads the file only when it is a regular file of a sane size: a link, a FIFO or a device planted at the
// path must neither hang start-up nor be read.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& data) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (ok) {
        data.assign(static_cast<size_t>(st.st_size), 0);
        size_t done = 0;
        while (ok && done < data.size()) {
            ssize_t n = ::read(fd, data.data() + done, data.size() - done);
            if (n <= 0)
                ok = false;
            else
                done += static_cast<size_t>(n);
        }
    }
    ::close(fd);
    return ok;
}

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void CopyText(char (&dst)[NGameConfig::kTextSize], const char* src) {
    std::memset(dst, 0, sizeof dst);
    std::strncpy(dst, src, sizeof dst - 1);
}

}  // namespace

std::string NGameConfig::GetConfigPath() {
    return engine::FileUtils::getInstance().getWritableCachePath() + kFileName;
}

void NGameConfig::Init() {
    if (!LoadConfig()) {
        m_bFirst = true;
        m_bChanged = true;
        // A file that is there but cannot be used may still hold the saved account: it is kept aside
        // rather than overwritten with the defaults.
        std::string path = GetConfigPath();
        if (PathExists(path)) {
            // Under a name of its own: an earlier damaged copy is never overwritten.
            std::string aside = engine::FileUtils::getInstance().keepAside(path);
            if (aside.empty()) {
                std::fprintf(stderr, "NGameConfig: %s cannot be used nor kept aside; it is left as it is\n",
                             path.c_str());
                return;
            }
            std::fprintf(stderr, "NGameConfig: %s cannot be used; kept as %s\n", path.c_str(), aside.c_str());
        }
        SaveConfig();
    } else if (m_nFileVersion < kVersion) {
        // An old file holds the password in clear: rewrite it at once.
        m_bChanged = true;
        SaveConfig();
    }
}

bool NGameConfig::ReadConfigData(const uint8_t* data, size_t size, int* version) {
    FileMem f(data, size);
    uint8_t v[2] = {};
    if (f.Read(v, 2) < 2) return false;
    const int ver = v[0] | v[1] << 8;
    if (ver < kOldestVersion) return false;

    char account[kTextSize] = {};
    char password[kTextSize] = {};
    f.Read(account, static_cast<int>(kTextSize));
    f.Read(password, static_cast<int>(kTextSize));
    account[kTextSize - 1] = 0;
    password[kTextSize - 1] = 0;

    // Fields the file does not have keep their defaults.
    NGameConfig defaults;
    m_bBGM = defaults.m_bBGM;
    m_bFX = defaults.m_bFX;
    m_bVibrate = defaults.m_bVibrate;
    m_nResVersion = defaults.m_nResVersion;
    m_bPush = defaults.m_bPush;
    m_bAutoPlay = defaults.m_bAutoPlay;
    m_nLanguage = defaults.m_nLanguage;
    m_bNewFacebook = defaults.m_bNewFacebook;

    ReadLE(f, m_bBGM);
    ReadLE(f, m_bFX);
    ReadLE(f, m_bVibrate);
    ReadLE(f, m_nResVersion);
    if (ver > 7) ReadLE(f, m_bPush);
    if (ver > 8) ReadLE(f, m_bAutoPlay);
    if (ver > 9) ReadLE(f, m_nLanguage);
    ReadLE(f, m_bNewFacebook);

    std::memcpy(m_szAccount, account, kTextSize);
    // Only old versions carry the password; a current file's password field is not a password.
    std::memset(m_szPassword, 0, kTextSize);
    if (ver < kVersion) std::memcpy(m_szPassword, password, kTextSize);
    if (version) *version = ver;
    return true;
}

bool NGameConfig::LoadConfig() {
    std::vector<uint8_t> data;
    if (!ReadRegularFile(GetConfigPath(), data)) return false;
    int version = 0;
    if (!ReadConfigData(data.data(), data.size(), &version)) return false;
    m_nFileVersion = version;
    m_bOldFileHasPassword = version < kVersion && m_szPassword[0];
    // An old file whose password was already taken out (a rewrite that failed) finds it in the store.
    if (version >= kVersion || !m_szPassword[0]) {
        std::string secret;
        engine::CredentialStore::getInstance().fetch(m_szAccount, secret);
        CopyText(m_szPassword, secret.c_str());
        m_StoredAccount = m_szAccount;
    }
    return true;
}

std::string NGameConfig::BuildConfigData() const {
    std::string out(kFileSize, '\0');
    char* p = out.data();
    auto put = [&p](const void* src, size_t n) {
        std::memcpy(p, src, n);
        p += n;
    };
    uint16_t ver = kVersion;
    put(&ver, 2);
    put(m_szAccount, kTextSize);
    p += kTextSize;  // the password field stays zero
    put(&m_bBGM, 1);
    put(&m_bFX, 1);
    put(&m_bVibrate, 1);
    put(&m_nResVersion, 4);
    put(&m_bPush, 1);
    put(&m_bAutoPlay, 1);
    put(&m_nLanguage, 4);
    put(&m_bNewFacebook, 1);
    return out;
}

void NGameConfig::SaveConfig() {
    if (!m_bChanged) return;
    m_bChanged = false;

    // The password counts as kept only once the store has it and gives it back; until then no other copy
    // of it (the old file's clear text, the replaced account's entry) may go.
    auto& store = engine::CredentialStore::getInstance();
    bool stored = m_szPassword[0] ? store.store(m_szAccount, m_szPassword) : store.remove(m_szAccount);
    if (stored) {
        std::string back;
        bool found = store.fetch(m_szAccount, back);
        stored = m_szPassword[0] ? found && back == m_szPassword : !found;
    }
    if (stored) {
        if (m_StoredAccount != m_szAccount) store.remove(m_StoredAccount);
        m_StoredAccount = m_szAccount;
    } else {
        m_bChanged = true;  // tried again at the next save
        if (m_bOldFileHasPassword) {
            std::fprintf(stderr,
                         "NGameConfig: the credential store cannot be written; the old configuration file is "
                         "kept as it is until the next save\n");
            return;
        }
        std::fprintf(stderr,
                     "NGameConfig: the credential store cannot be written; tried again at the next save\n");
    }

    std::string image = BuildConfigData();
    if (engine::FileUtils::getInstance().writeFileAtomic(GetConfigPath(), image.data(), image.size())) {
        m_bOldFileHasPassword = false;
        m_nFileVersion = kVersion;
        m_RetryDelay = 0.5f;
        if (m_bChanged) ScheduleSaveRetry();
        return;
    }
    std::fprintf(stderr, "NGameConfig: %s cannot be written; tried again later\n", GetConfigPath().c_str());
    m_bChanged = true;
    // Each failure waits twice as long before the next try, so a lock that stays held costs few stalls.
    m_RetryDelay = std::min(m_RetryDelay * 2, 32.0f);
    ScheduleSaveRetry();
    if (m_bOldFileHasPassword) ClearPasswordInOldFile();
}

void NGameConfig::ScheduleSaveRetry() {
    if (!m_SaveRetry) {
        auto* target = new engine::Ref();
        m_SaveRetry = target;
        target->release();
    }
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (scheduler->isScheduled("save", m_SaveRetry.get())) return;
    // The timer may outlive this object (a reset in tests): it then does nothing.
    std::weak_ptr<int> alive = m_Alive;
    scheduler->schedule(
        [this, alive](float) {
            if (!alive.expired()) SaveConfig();
        },
        m_SaveRetry.get(), 0.0f, 0, m_RetryDelay, false, "save");
}

// The rewrite failed: at least the clear-text password must not stay on disk. The file keeps its other
// settings with an empty password field (the password is in the credential store); only when that cannot be
// done does the file go.
void NGameConfig::ClearPasswordInOldFile() {
    auto& fu = engine::FileUtils::getInstance();
    std::string path = GetConfigPath();
    if (!fu.isFileExist(path)) {
        m_bOldFileHasPassword = false;
        return;
    }
    bool ok = false;
    if (std::FILE* f = std::fopen(path.c_str(), "r+b")) {
        char zeros[kTextSize] = {};
        ok = std::fseek(f, kPasswordOffset, SEEK_SET) == 0 &&
             std::fwrite(zeros, 1, sizeof zeros, f) == sizeof zeros;
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (ok || fu.removeFile(path)) m_bOldFileHasPassword = false;
}

void NGameConfig::SetGameAccount(const char* account, const char* password) {
    // Copied before the fields are cleared: a caller may pass the stored texts themselves.
    char newAccount[kTextSize] = {};
    char newPassword[kTextSize] = {};
    if (account) CopyText(newAccount, account);
    if (password) CopyText(newPassword, password);
    std::memset(m_szAccount, 0, kTextSize);
    std::memset(m_szPassword, 0, kTextSize);
    if (!account || !password) return;
    std::memcpy(m_szAccount, newAccount, kTextSize);
    std::memcpy(m_szPassword, newPassword, kTextSize);
    m_bChanged = true;
    SaveConfig();
}

void NGameConfig::SetBGMOnOff(bool on) {
    if (GetBGMOnOff() == on) return;
    m_bBGM = on;
    m_bChanged = true;
    if (on)
        g_pNStage->PlayBackGroundMusic(g_pNStage->GetBackGroundMusicName(), true);
    else
        g_pNStage->StopBackGroundMusic();
}

void NGameConfig::SetFXOnOff(bool on) {
    if (GetFXOnOff() == on) return;
    m_bFX = on;
    m_bChanged = true;
}

void NGameConfig::SetVibrate(bool on) {
    if (GetVibrate() == on) return;
    m_bVibrate = on;
    m_bChanged = true;
    if (on) g_pNStage->PlayVibrate(500);
}

void NGameConfig::SetResVersion(int version) {
    if (m_nResVersion == version) return;
    m_nResVersion = version;
    m_bChanged = true;
}

void NGameConfig::SetPushOnOff(bool on) {
    if (GetPushOnOff() == on) return;
    m_bPush = on;
    m_bChanged = true;
}

void NGameConfig::SetAutoPlay(bool on) {
    if (GetAutoPlay() == on) return;
    m_bAutoPlay = on;
    m_bChanged = true;
    SaveConfig();
}

const char* NLanguageSuffix(int language) {
    switch (language) {
        case eLANGUAGE_TYPE_JP:
            return "_JP";
        case eLANGUAGE_TYPE_CHNSIM:
            return "_CHNSIM";
        case eLANGUAGE_TYPE_CHNTRD:
            return "_CHNTRD";
        case eLANGUAGE_TYPE_KR:
            return "_KR";
        default:
            return "";
    }
}

void NGameConfig::SetLanguage(int language, bool noSave) {
    if (m_nLanguage == language) return;
    m_nLanguage = language;
    if (noSave) return;
    m_bChanged = true;
    SaveConfig();
}

void NGameConfig::SetSystemLanguage(std::string countryCode) {
    int language = eLANGUAGE_TYPE_EN;
    if (countryCode == "JP")
        language = eLANGUAGE_TYPE_JP;
    else if (countryCode == "CN" || countryCode == "HK")
        language = eLANGUAGE_TYPE_CHNSIM;
    else if (countryCode == "TW")
        language = eLANGUAGE_TYPE_CHNTRD;
    SetLanguage(language, true);
}

void NGameConfig::SetFirst(bool first) {
    m_bFirst = first;
    SaveConfig();
}

void NGameConfig::SetNewFacebook(bool on) {
    m_bNewFacebook = on;
    m_bChanged = true;
    SaveConfig();
}

void NGameConfig::SetServerVersion(float gameVersion, int resourceVersion) {
    m_fServerGameVersion = gameVersion;
    m_nServerResVersion = resourceVersion;
    const float clientVersion = static_cast<float>(std::atof(GetGameVer()));
    if (gameVersion > clientVersion) {
        NMessageBox(eMESSAGEBOX_TYPE_GAME_UPDATE, eMESSAGEBOX_BTN_FLAG_TWO, "Game Update",
                    "There is a new version available.\n Download update?", "Confirm", "End");
        return;
    }
    switch (g_pNStage->GetSceneType()) {
        case eSCENE_TYPE_TITLE:
            if (NTitleScene* title = NTitleScene::GetRunningTitle())
                title->SetTitleState(g_pNPatch->GetNeedPatch(resourceVersion)
                                         ? NTitleScene::eTITLE_STATE_PATCH
                                         : NTitleScene::eTITLE_STATE_LOAD);
            break;
        case eSCENE_TYPE_LOBBY:
        case eSCENE_TYPE_BATTLE:
            if (g_pNPatch->GetNeedPatch(resourceVersion))
                NMessageBox(eMESSAGEBOX_TYPE_RESOURCE_UPDATE, eMESSAGEBOX_BTN_FLAG_ONE,
                            "Game Resource Update",
                            "Game resource has been updated.\n Moving to main screen to update.", "Confirm",
                            "Cancel");
            break;
    }
}
