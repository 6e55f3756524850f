#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Texture2D;
}

// The widget base as the photo manager uses it: a sheet and frame to show and a photo put in by a
// background load. It draws neither yet.
class NUiPane : public engine::Node {
public:
    static NUiPane* createNUi();  // autoreleased

    virtual void SetSamsFile(const char* sheet) { m_SamsFile = sheet ? sheet : ""; }
    void SetSprIdx(int frame) { m_SprIdx = frame; }
    const std::string& GetSamsFile() const { return m_SamsFile; }
    int GetSprIdx() const { return m_SprIdx; }

    // Loads an image file through the texture cache in the background; the pane is held until it ends.
    void LoadPhotoAsync(const std::string& path);
    // The end of such a load: the photo replaces what the pane showed. A failed load changes nothing.
    virtual void OnPhotoLoadEnd(engine::Texture2D* texture);
    engine::Texture2D* GetPhoto() const { return m_Photo.get(); }

private:
    std::string m_SamsFile;
    int m_SprIdx = -1;
    engine::RefPtr<engine::Texture2D> m_Photo;
};
