// The layout is headers only: built here with nothing but its own library, so that it compiles with no
// Qt header in reach and the symbols test can read what its functions refer to.
#include "layout/looks.h"

namespace pirunamo::layout {

PixelRect layoutSymbols(double twips) { return pxRect(twips, twips, kClientWidth, kClientHeight); }

}  // namespace pirunamo::layout
