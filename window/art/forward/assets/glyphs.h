// window/art/glyphs.h under the include path assets/glyphs.h, for the files that name it so.
#pragma once

#include "window/art/glyphs.h"
