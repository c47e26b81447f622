// The ids of the Windows program's icon and pointer among its resources, as macros, which the resource
// script can read too.
#pragma once

#define kIconId 1
#define kPointerId 2
