// What pirunamo-bake drew of the labels' texts, for the frame to paint with no toolkit.
#pragma once

namespace pirunamo::web {}  // namespace pirunamo::web
