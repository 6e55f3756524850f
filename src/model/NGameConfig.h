#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "foundation/NSingleton.h"

enum eLANGUAGE_TYPE {
    eLANGUAGE_TYPE_EN = 0,
    eLANGUAGE_TYPE_JP = 1,
    eLANGUAGE_TYPE_CHNSIM = 2,
    eLANGUAGE_TYPE_CHNTRD = 3,
    eLANGUAGE_TYPE_KR = 4,
};

// The suffix a language's own files and table columns carry ("_KR" ...); "" for English and unknown values.
const char* NLanguageSuffix(int language);

// The device's settings and the saved account, kept in "GameConfig.cfg" in the writable cache folder.
// The password never goes into that file: it lives in the platform's credential store under the account name.
class NGameConfig : public NSingleton<NGameConfig> {
public:
    static constexpr int kVersion = 11;
    static constexpr int kOldestVersion = 7;
    static constexpr size_t kTextSize = 64;
    static constexpr const char* kFileName = "GameConfig.cfg";
    // An unusable file is renamed with this suffix before the defaults are written.
    static constexpr const char* kDamagedSuffix = ".damaged";

    NGameConfig() = default;
    virtual ~NGameConfig() = default;

    // Start-up: loads the file, or saves the defaults as a first run (an unusable file is kept aside first);
    // an old file is rewritten at once.
    void Init();
    bool LoadConfig();
    // Writes the file when something changed.
    void SaveConfig();

    // Reads the fields of a file image; false for an image without a usable version. The password of a
    // current-format image is not in it (see LoadConfig). Returns the version read through `version`.
    bool ReadConfigData(const uint8_t* data, size_t size, int* version = nullptr);
    // The version-11 file image of the current values.
    std::string BuildConfigData() const;
    static std::string GetConfigPath();

    void SetGameAccount(const char* account, const char* password);
    void SetBGMOnOff(bool on);
    void SetFXOnOff(bool on);
    void SetVibrate(bool on);
    void SetResVersion(int version);
    void SetPushOnOff(bool on);
    void SetAutoPlay(bool on);
    void SetLanguage(int language, bool noSave);
    void SetSystemLanguage(std::string countryCode);
    void SetFirst(bool first);
    // Kept for the session only; the file has no field for it.
    void SetPushToken(std::string token) { m_PushToken = std::move(token); }
    void SetNewFacebook(bool on);
    void SetServerVersion(float gameVersion, int resourceVersion);

    const char* GetGameAccount() const { return m_szAccount; }
    const char* GetPassword() const { return m_szPassword; }
    bool GetBGMOnOff() const { return m_bBGM != 0; }
    bool GetFXOnOff() const { return m_bFX != 0; }
    bool GetVibrate() const { return m_bVibrate != 0; }
    int GetResVersion() const { return m_nResVersion; }
    bool GetPushOnOff() const { return m_bPush != 0; }
    bool GetAutoPlay() const { return m_bAutoPlay != 0; }
    int GetLanguage() const { return m_nLanguage; }
    bool GetNewFacebook() const { return m_bNewFacebook != 0; }
    float GetServerGameVersion() const { return m_fServerGameVersion; }
    int GetServerResVersion() const { return m_nServerResVersion; }
    bool GetFirst() const { return m_bFirst; }
    const std::string& GetPushToken() const { return m_PushToken; }
    bool IsChanged() const { return m_bChanged; }

private:
    void ClearPasswordInOldFile();
    // A save whose file could not be written (its lock held by a stopped process, a full disk) keeps its
    // values in memory and is tried again after m_RetryDelay seconds.
    void ScheduleSaveRetry();
    engine::RefPtr<engine::Ref> m_SaveRetry;
    std::shared_ptr<int> m_Alive = std::make_shared<int>(0);
    float m_RetryDelay = 0.5f;

    bool m_bChanged = false;
    char m_szAccount[kTextSize] = {};
    char m_szPassword[kTextSize] = {};
    uint8_t m_bBGM = 1;
    uint8_t m_bFX = 1;
    uint8_t m_bVibrate = 1;
    int32_t m_nResVersion = 0;
    uint8_t m_bPush = 1;
    uint8_t m_bAutoPlay = 0;
    int32_t m_nLanguage = 0;
    uint8_t m_bNewFacebook = 0;
    float m_fServerGameVersion = 0;
    int32_t m_nServerResVersion = 0;
    bool m_bFirst = false;
    std::string m_PushToken;

    int m_nFileVersion = 0;  // of the file last loaded
    // The account whose password the credential store holds, so that a changed account's entry goes.
    std::string m_StoredAccount;
    // The file on disk still holds a clear-text password (an old version) until it is rewritten.
    bool m_bOldFileHasPassword = false;
};

extern NGameConfig* g_pNGameConfig;
