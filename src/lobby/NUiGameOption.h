#pragma once

#include "ui/NUiGame.h"

// The option screen: built later; the lobby makes it and shows it over the current screen.
class NUiGameOption : public NUiGame {};
