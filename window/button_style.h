// The window's widget style: Qt's classic Windows look, with push buttons that paint their whole
// rectangle as classic Windows buttons do.
#pragma once

#include <QProxyStyle>

namespace pirunamo::window {

// Qt's Windows style keeps a one-pixel ring round every auto-default button for the default
// button's dark frame, and leaves it unpainted while the button is not the default: what lies
// behind shows through. Here a button that is not the default takes its bevel to the edge, and the
// default one gets the dark frame on all four sides with the bevel within.
class ButtonStyle final : public QProxyStyle {
 public:
  ButtonStyle();
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

}  // namespace pirunamo::window
