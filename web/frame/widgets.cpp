/*
 * Paints nothing, so the buffer keeps what paintDrawn put there.
 */
#include "web/frame/frame.h"
#include "web/frame/widget_sheet.h"

namespace pirunamo::web {

void Frame::paintWidgets(const BannerView&, const WidgetStates&, std::span<uint8_t>) const {}

}  // namespace pirunamo::web
