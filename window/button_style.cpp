/*
 * Draws a plain push button's bevel across its whole rectangle, or inside a one-pixel frame for
 * the default button, and hands flat buttons, menu buttons and other controls to the base style.
 */
#include "window/button_style.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace pirunamo::window {

ButtonStyle::ButtonStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ButtonStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
  const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
  if (element != CE_PushButtonBevel || !button ||
      (button->features & (QStyleOptionButton::Flat | QStyleOptionButton::HasMenu))) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  QStyleOptionButton panel = *button;
  if (button->features & QStyleOptionButton::DefaultButton) {
    const QRect r = button->rect;
    const QColor frame = button->palette.shadow().color();
    painter->fillRect(r.left(), r.top(), r.width(), 1, frame);
    // QRect's bottom() is top + height - 1, and right() works alike, so these strips lie inside
    // the rectangle. A default button of 75 by 23 leaves 73 by 21 for the bevel.
    painter->fillRect(r.left(), r.bottom(), r.width(), 1, frame);
    painter->fillRect(r.left(), r.top(), 1, r.height(), frame);
    painter->fillRect(r.right(), r.top(), 1, r.height(), frame);
    panel.rect = r.adjusted(1, 1, -1, -1);
  }
  proxy()->drawPrimitive(PE_PanelButtonCommand, &panel, painter, widget);
}

}  // namespace pirunamo::window
