#include "ui/NUiPane.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

NUiPane* NUiPane::createNUi() {
    auto* pane = new NUiPane();
    pane->init();
    pane->autorelease();
    return pane;
}

void NUiPane::LoadPhotoAsync(const std::string& path) {
    engine::RefPtr<NUiPane> self(this);
    engine::TextureCache::getInstance().addImageAsync(path, [self](engine::Texture2D* texture) {
        if (texture) self->OnPhotoLoadEnd(texture);
    });
}

void NUiPane::OnPhotoLoadEnd(engine::Texture2D* texture) {
    m_Photo = texture;
}
