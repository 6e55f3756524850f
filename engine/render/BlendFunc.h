#pragma once

#include "engine/gl/GLState.h"

namespace engine {

// The blend functions the game picks for its sprites, by name, so it needs no GL constants of its own.
constexpr gl::BlendFunc kBlendNormal = gl::kBlendPremultiplied;
constexpr gl::BlendFunc kBlendAdd = gl::kBlendAdditive;
constexpr gl::BlendFunc kBlendMultiply{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace engine
