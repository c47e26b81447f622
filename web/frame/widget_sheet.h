// What pirunamo-bake drew of the window's widgets in each state, for the frame to paint.
#pragma once

namespace pirunamo::web {}  // namespace pirunamo::web
