/*
 * Turns blending on and sets its function through the GL state.
 */
#include "engine/render/BlendFunc.h"

namespace engine {

void setDrawBlend(const BlendFunc& f) {
    gl::enableBlend(true);
    gl::blendFunc(f);
}

}  // namespace engine
