#pragma once

// The GL headers the engine draws with: OpenGL ES 2.0.
#include <GLES2/gl2.h>
