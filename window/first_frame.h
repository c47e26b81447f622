// Runs something once a widget's first frame is on screen: for work that start-up must not wait for.
#pragma once

#include <functional>

class QWidget;

namespace pirunamo::window {

// Calls what from the event loop right after widget has painted for the first time.
void afterFirstFrame(QWidget& widget, std::function<void()> what);

}  // namespace pirunamo::window
