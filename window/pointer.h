// The star pointer at the window's scale: whole device pixels with no blur, its hotspot the tip of
// the top-left arm, and drawn again when the window moves to a screen of another scale.
#pragma once

#include <QCursor>
#include <QImage>

class QWidget;

namespace pirunamo::window {

// The picture as a pointer for a screen of the given device pixel ratio, each of its pixels widened
// to the device pixels it covers (nearest neighbour), with the hotspot at (0, 0).
QCursor pointerAt(const QImage& picture, qreal devicePixelRatio);

// Gives the widget that pointer now, and again whenever its window's device pixel ratio changes.
void keepPointer(QWidget* widget, const QImage& picture);

}  // namespace pirunamo::window
