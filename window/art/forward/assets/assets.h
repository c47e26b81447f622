// window/art/images.h under the include path assets/assets.h, for the files that name it so.
#pragma once

#include "window/art/images.h"
