#pragma once

#include "engine/gl/GLState.h"

namespace engine {

// The blend functions the game picks for its sprites, by name, so it needs no GL constants of its own.
using BlendFunc = gl::BlendFunc;
using BlendFactor = GLenum;

constexpr BlendFunc kBlendNormal = gl::kBlendPremultiplied;
constexpr BlendFunc kBlendStraight = gl::kBlendStraight;
constexpr BlendFunc kBlendAdd = gl::kBlendAdditive;
constexpr BlendFunc kBlendMultiply{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};

// The factors files may name.
constexpr BlendFactor kBlendZero = GL_ZERO;
constexpr BlendFactor kBlendOne = GL_ONE;
constexpr BlendFactor kBlendDstColor = GL_DST_COLOR;
constexpr BlendFactor kBlendOneMinusDstColor = GL_ONE_MINUS_DST_COLOR;
constexpr BlendFactor kBlendSrcAlpha = GL_SRC_ALPHA;
constexpr BlendFactor kBlendOneMinusSrcAlpha = GL_ONE_MINUS_SRC_ALPHA;
constexpr BlendFactor kBlendDstAlpha = GL_DST_ALPHA;
constexpr BlendFactor kBlendOneMinusDstAlpha = GL_ONE_MINUS_DST_ALPHA;
constexpr BlendFactor kBlendSrcAlphaSaturate = GL_SRC_ALPHA_SATURATE;

// Blending on, with this function, for what is drawn next straight through the primitives (sprites carry
// their own).
void setDrawBlend(const BlendFunc& f);

}  // namespace engine
