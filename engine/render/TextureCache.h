#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

// Textures by key, shared by everything that draws them. Images decode on one loader thread; the textures are
// made, filed and reported on the rendering thread (through MainQueue), so no texture is touched from two
// threads.
class TextureCache {
public:
    using LoadCallback = std::function<void(Texture2D* texture)>;  // null when the image failed
    using LoadIntoCallback = std::function<void(Texture2D* texture, bool loaded)>;

    static TextureCache& getInstance();

    // The texture of an image file, filed under its full path; null when it cannot be read.
    Texture2D* addImage(const std::string& path);
    // The same, reported on the rendering thread (also when it is already cached).
    void addImageAsync(const std::string& path, LoadCallback callback);

    // Loads the image at `path` into the caller's texture and files it under `key`. The cache takes over the
    // caller's reference whatever the outcome: a texture whose image cannot be read is filed empty (it draws
    // nothing) and false is returned. A texture already filed under the key is replaced.
    bool addImageInto(Texture2D* texture, const std::string& path, const std::string& key);
    // The same, asynchronously: the reference passes at once, the texture is filed when the load ends, and
    // the callback learns on the rendering thread whether the image arrived. A failed load reports false; it
    // never leaves the caller waiting.
    void addImageIntoAsync(Texture2D* texture, const std::string& path, const std::string& key,
                           LoadIntoCallback callback);

    // Files a texture the caller made (retained).
    void addTexture(Texture2D* texture, const std::string& key);
    // The texture under the key, or under the key's full path.
    Texture2D* textureForKey(const std::string& key) const;
    // The key a texture is filed under, "" when it is not.
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // After a new surface.
    void reloadAllTextures();

    size_t getTextureCount() const { return m_textures.size(); }
    // Asynchronous loads not yet reported.
    size_t getPendingLoadCount() const { return m_pending.size(); }

    // Drops every texture and forgets the loads in flight (their results are ignored when they arrive).
    void resetForTests();

private:
    TextureCache();
    ~TextureCache();
    struct Job {
        uint64_t id;
        std::string fullPath;
    };
    struct Pending {
        RefPtr<Texture2D> texture;  // null for a plain addImageAsync
        std::string key;
        LoadCallback callback;
        LoadIntoCallback intoCallback;
    };
    std::string resolve(const std::string& path) const;
    // Exact key only: callers that resolved the path already skip a second file-system probe.
    Texture2D* cached(const std::string& key) const;
    void file(Texture2D* texture, const std::string& key);  // takes one reference
    void startLoad(Pending pending, const std::string& fullPath);
    void finishLoad(uint64_t id, std::shared_ptr<Image> image);
    void workerLoop();

    std::map<std::string, Texture2D*> m_textures;  // one reference each
    std::map<uint64_t, Pending> m_pending;
    uint64_t m_nextJob = 1;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stop = false;
    std::thread m_worker;
};

}  // namespace engine
