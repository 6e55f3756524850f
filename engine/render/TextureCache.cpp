/*
 * Keeps textures in a map by string key, each entry owning one reference, and loads images either
 * at once or through one worker thread. An asynchronous load puts its callback in m_pending and a
 * job in m_jobs; the worker decodes the image and posts finishLoad to MainQueue, which makes the
 * texture, files it and calls back. The mutex covers what the worker shares, m_jobs and m_stop.
 * m_textures and m_pending have no lock, so the public methods belong on the thread that drains
 * MainQueue.
 */
#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/base/MainQueue.h"
#include "engine/render/Texture2D.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

TextureCache::TextureCache() {
    // The loader posts into the queue: it must outlive this cache at exit.
    MainQueue::getInstance();
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock: the worker could otherwise miss it between testing its wait
        // condition and sleeping, and join would never return.
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    m_pending.clear();
    for (auto& [key, texture] : m_textures) texture->release();
    m_textures.clear();
}

// Falls back to the path itself when the lookup finds nothing, so only an empty path gives an
// empty key.
std::string TextureCache::resolve(const std::string& path) const {
    if (path.empty()) return std::string();
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? path : full;
}

// Uses up one reference of the caller's in every case: it becomes the map's, or is released when
// the key already holds this texture. With a count of 2, one of them the map's, filing again
// leaves 1.
void TextureCache::file(Texture2D* texture, const std::string& key) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        if (it->second == texture) {
            texture->release();  // already held once
            return;
        }
        it->second->release();
        it->second = texture;
        return;
    }
    m_textures[key] = texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string full = resolve(path);
    if (Texture2D* t = cached(full)) return t;
    auto* texture = new Texture2D();
    if (!texture->initWithFile(full)) {
        texture->release();
        return nullptr;
    }
    // The creation reference passes to the map, so the returned pointer is borrowed. A failed file
    // leaves no entry and is tried again next time.
    m_textures[full] = texture;
    return texture;
}

bool TextureCache::addImageInto(Texture2D* texture, const std::string& path, const std::string& key) {
    if (!texture) return false;
    bool ok = !path.empty() && texture->initWithFile(resolve(path));
    if (!ok) texture->releaseContent();
    file(texture, key.empty() ? resolve(path) : key);
    return ok;
}

void TextureCache::addImageAsync(const std::string& path, LoadCallback callback) {
    std::string full = resolve(path);
    if (Texture2D* found = full.empty() ? nullptr : cached(full)) {
        // Keeps the texture alive until the posted call runs, even if the cache drops it in
        // between.
        RefPtr<Texture2D> hold(found);
        MainQueue::getInstance().post([hold, callback]() {
            if (callback) callback(hold.get());
        });
        return;
    }
    // An empty path comes this way too: the worker posts no image for it, and the callback gets
    // null.
    Pending p;
    p.key = full;
    p.callback = std::move(callback);
    startLoad(std::move(p), full);
}

void TextureCache::addImageIntoAsync(Texture2D* texture, const std::string& path, const std::string& key,
                                     LoadIntoCallback callback) {
    if (!texture) {
        // Nothing to load into; the caller still hears of the end, on the rendering thread as always.
        MainQueue::getInstance().post([callback = std::move(callback)]() {
            if (callback) callback(nullptr, false);
        });
        return;
    }
    std::string full = resolve(path);
    Pending p;
    p.texture = texture;  // the pending load holds the caller's reference from here on
    // Only after the pending entry has its own reference; in the other order a count of 1 would
    // reach 0 and destroy the texture.
    texture->release();
    p.key = key.empty() ? full : key;
    p.intoCallback = std::move(callback);
    startLoad(std::move(p), full);
}

void TextureCache::startLoad(Pending pending, const std::string& fullPath) {
    // Ids only grow, even across resetForTests, so a late result cannot be taken for a newer load.
    uint64_t id = m_nextJob++;
    m_pending.emplace(id, std::move(pending));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The thread starts with the first load and blocks on the mutex held here until the job is
        // queued.
        if (!m_worker.joinable()) m_worker = std::thread([this] { workerLoop(); });
        m_jobs.push_back(Job{id, fullPath});
    }
    m_wake.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        auto image = std::make_shared<Image>();
        if (job.fullPath.empty() || !image->initWithImageFile(job.fullPath))
            image.reset();
        else
            image->premultiplyAlpha();
        uint64_t id = job.id;
        MainQueue::getInstance().post([this, id, image]() { finishLoad(id, image); });
    }
}

void TextureCache::finishLoad(uint64_t id, std::shared_ptr<Image> image) {
    auto it = m_pending.find(id);
    if (it == m_pending.end()) return;  // forgotten by a reset
    // Moved out and erased before the callback, which may start loads or reset the cache and so
    // change m_pending. The local copy also holds the caller's texture until the callback returns.
    Pending p = std::move(it->second);
    m_pending.erase(it);

    if (!p.texture) {
        // A plain load: another load of the same file may have filed it meanwhile.
        Texture2D* texture = image ? cached(p.key) : nullptr;
        if (!texture && image) {
            texture = new Texture2D();
            if (texture->initWithImage(*image)) {
                m_textures[p.key] = texture;
            } else {
                texture->release();
                texture = nullptr;
            }
        }
        if (p.callback) p.callback(texture);
        return;
    }

    Texture2D* texture = p.texture.get();
    bool ok = image && texture->initWithImage(*image);
    if (!ok) texture->releaseContent();
    texture->retain();  // the cache's reference, taken over from the caller
    file(texture, p.key);
    if (p.intoCallback) p.intoCallback(texture, ok);
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) return;
    texture->retain();
    file(texture, key);
}

Texture2D* TextureCache::cached(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
    if (key.empty()) return nullptr;
    if (Texture2D* t = cached(key)) return t;
    std::string full = FileUtils::getInstance().fullPathForFilename(key);
    if (full.empty() || full == key) return nullptr;
    return cached(full);
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    // A linear search in key order: a texture filed under both a and b is reported as a.
    for (const auto& [key, t] : m_textures)
        if (t == texture) return key;
    return std::string();
}

// Scans the whole map, as one texture can be filed under several keys, each with its own
// reference. The entry goes before the release, so the map never points to a texture just
// destroyed.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second == texture) {
            Texture2D* t = it->second;
            it = m_textures.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = m_textures.find(key);
    if (it == m_textures.end()) it = m_textures.find(resolve(key));
    if (it == m_textures.end()) return;
    Texture2D* t = it->second;
    m_textures.erase(it);
    t->release();
}

void TextureCache::removeUnusedTextures() {
    // Releasing one texture (a sheet) can free sprites that held others: repeat until nothing changes.
    bool removed = true;
    while (removed) {
        removed = false;
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            if (it->second->getReferenceCount() == 1) {
                Texture2D* t = it->second;
                it = m_textures.erase(it);
                t->release();
                removed = true;
            } else {
                ++it;
            }
        }
    }
}

void TextureCache::removeAllTextures() {
    // Releasing from a local map means that whatever a release sets off finds the cache already
    // empty. A moved-from map is only promised to be valid, not empty, hence the clear.
    auto textures = std::move(m_textures);
    m_textures.clear();
    for (auto& [key, t] : textures) t->release();
}

void TextureCache::reloadAllTextures() {
    Texture2D::reloadAllTextures();
}

void TextureCache::resetForTests() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Drops only jobs not yet taken; one being decoded still runs on to finishLoad.
        m_jobs.clear();
    }
    m_pending.clear();
    removeAllTextures();
}

}  // namespace engine
