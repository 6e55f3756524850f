#pragma once

#include <map>

#include "engine/base/Ref.h"
#include "engine/render/Sprite.h"
#include "foundation/NSingleton.h"
#include "ui/NUiPane.h"

// The photo manager: friends' pictures from the photo folder, downloaded when they are not there yet.
// A widget waiting for a photo is held by its record, so a photo never lands in a freed widget; records of
// widgets that nothing else holds any more are dropped.
class NPhotoMgr {
public:
    struct stPhotoInfo {
        long long nUserID = 0;
        bool bSet = false;
    };

    // The user's photo into the pane: the default picture for an empty URL, else the cached file or a
    // download that the pane waits for.
    void SetPhotoImg(NUiPane* pane, long long& id, const char* url);
    void SetPhotoImg(engine::Sprite* sprite, long long& id, const char* url);
    // A downloaded photo: every widget waiting for that user loads it.
    void OnPhotoDownComplete(long long& id, const char* path);

    void AddPhotoInfo(NUiPane* pane, long long id);
    void AddPhotoInfo(engine::Sprite* sprite, long long id);
    const stPhotoInfo* GetPhotoInfo(NUiPane* pane);
    const stPhotoInfo* GetPhotoInfo(engine::Sprite* sprite);
    void Clear();
    // Deletes the cached photos whose files are at least that many days old.
    void CheckDeletePhotoFile(int days);

private:
    template <typename W>
    struct Waiting {
        engine::RefPtr<W> widget;
        stPhotoInfo info;
    };
    // The cached file of the URL, or "" when the URL names none that may be used.
    static std::string CachePath(const char* url);
    void Prune();

    std::map<NUiPane*, Waiting<NUiPane>> m_PaneList;
    std::map<engine::Sprite*, Waiting<engine::Sprite>> m_SpriteList;
};

extern NPhotoMgr* g_pNPhotoMgr;
