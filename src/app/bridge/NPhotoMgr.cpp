/*
 * Shows user photos on panes and sprites from a folder of downloaded files and requests those that
 * are missing. SetPhotoImg loads the file if it exists; otherwise it asks g_Http for it and lists
 * the widget as waiting under the user's ID. OnPhotoDownComplete later loads the new file into
 * each listed widget with that ID. Entries stay listed after that, until Prune finds the widget
 * otherwise unused or Clear empties both lists.
 */
#include "app/bridge/NPhotoMgr.h"

#include <cstdlib>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Sprite.h"
#include "foundation/NHelper.h"
#include "net/NHttpConnector.h"
#include "ui/NUiPane.h"

NPhotoMgr* g_pNPhotoMgr = NSingleton<NPhotoMgr>::GetInstance();

namespace {

template <typename Map>
void PruneMap(Map& map) {
    // A reference count of 1 is taken to mean that only the list still holds the widget. erase
    // returns the next entry, so the loop header does not advance.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.widget->getReferenceCount() <= 1 ? map.erase(it) : std::next(it);
}

template <typename Map, typename W>
void Add(Map& map, W* widget, long long id) {
    // Creates the entry or reuses the widget's existing one, so a widget waits for one ID at a
    // time. When it is added again for another user, a late photo of the first no longer reaches
    // it.
    auto& waiting = map[widget];
    waiting.widget = widget;
    waiting.info.nUserID = id;
    waiting.info.bSet = true;
}

template <typename Map, typename W>
const NPhotoMgr::stPhotoInfo* Find(const Map& map, W* widget) {
    auto it = map.find(widget);
    // The result points into the map and is valid only until the entry is removed.
    return it == map.end() ? nullptr : &it->second.info;
}

}  // namespace

std::string NPhotoMgr::CachePath(const char* url) {
    std::string folder = NHelper::GetPhotoFilePath();
    std::string name = NHelper::GetFileNameFromPhotoUrl(url);
    // With an empty path SetPhotoImg neither loads nor requests anything.
    if (folder.empty() || name.empty()) return "";
    return folder + "/" + name;
}

void NPhotoMgr::Prune() {
    PruneMap(m_PaneList);
    PruneMap(m_SpriteList);
}

void NPhotoMgr::SetPhotoImg(NUiPane* pane, long long& id, const char* url) {
    if (!pane) return;
    if (!url || !*url) {
        // A user without a photo gets this stock picture.
        pane->SetSamsFile("ui_sky_lobby_etc.nspr");
        pane->SetSprIdx(2);
        return;
    }
    // id is a reference, so the caller's variable changes too: -15 becomes 15 there and in the
    // waiting list.
    id = std::llabs(id);
    std::string path = CachePath(url);
    if (path.empty()) return;
    if (engine::FileUtils::getInstance().isFileExist(path)) {
        pane->LoadPhotoAsync(path);
        return;
    }
    g_Http->RequsetPhoto(url, id);
    AddPhotoInfo(pane, id);
}

void NPhotoMgr::SetPhotoImg(engine::Sprite* sprite, long long& id, const char* url) {
    // Unlike the pane version, an empty address leaves the sprite's picture as it is.
    if (!sprite || !url || !*url) return;
    id = std::llabs(id);
    std::string path = CachePath(url);
    if (path.empty()) return;
    if (engine::FileUtils::getInstance().isFileExist(path)) {
        sprite->setTextureAsync(path);
        return;
    }
    g_Http->RequsetPhoto(url, id);
    AddPhotoInfo(sprite, id);
}

void NPhotoMgr::OnPhotoDownComplete(long long& id, const char* path) {
    if (!path || !*path) return;
    Prune();
    // The ID is compared as it comes: a widget listed under 15 is not found with -15. Several
    // widgets can wait for the same user, so the loop does not stop at the first match.
    for (auto& [pane, waiting] : m_PaneList)
        if (waiting.info.nUserID == id) pane->LoadPhotoAsync(path);
    for (auto& [sprite, waiting] : m_SpriteList)
        if (waiting.info.nUserID == id) sprite->setTextureAsync(path);
}

void NPhotoMgr::AddPhotoInfo(NUiPane* pane, long long id) {
    Prune();
    Add(m_PaneList, pane, id);
}

void NPhotoMgr::AddPhotoInfo(engine::Sprite* sprite, long long id) {
    Prune();
    Add(m_SpriteList, sprite, id);
}

const NPhotoMgr::stPhotoInfo* NPhotoMgr::GetPhotoInfo(NUiPane* pane) {
    Prune();
    return Find(m_PaneList, pane);
}

const NPhotoMgr::stPhotoInfo* NPhotoMgr::GetPhotoInfo(engine::Sprite* sprite) {
    Prune();
    return Find(m_SpriteList, sprite);
}

void NPhotoMgr::Clear() {
    m_PaneList.clear();
    m_SpriteList.clear();
}

void NPhotoMgr::CheckDeletePhotoFile(int days) {
    std::string folder = NHelper::GetPhotoFilePath();
    if (folder.empty()) return;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    // The cast comes first so that the product is computed as time_t; 7 days give 604800 seconds.
    const std::time_t limit = engine::Clock::wallTime() - std::time_t(days) * 24 * 60 * 60;
    for (const std::string& name : files.listFolder(folder)) {
        std::string path = folder + "/" + name;
        std::time_t modified = files.getModificationTime(path);
        // A time of 0 would count as older than the limit, so such a file is kept.
        if (modified != 0 && modified <= limit) files.removeFile(path);
    }
}
