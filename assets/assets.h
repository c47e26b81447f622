// The game's pictures and the jellyfish glyph font, compiled in as resources. The sound cues are not
// here: they are files beside the executable (pirunamo_copy_cues in CMakeLists.txt).
#pragma once

#include <QImage>
#include <QString>
#include <string_view>

namespace pirunamo::assets {

// Makes the compiled-in resources available (call once after QGuiApplication exists; safe to call twice).
void init();

// The picture shown by the named object, at its exact pixel size; a null QImage for an unknown name.
// Sprites and spears are opaque RGB32 on the sea colour; the emblem is an 8-bit palette picture on white;
// the icons ("icon" 32 px, "icon48") and the cursor are ARGB32 with transparent pixels (the cursor's
// hotspot is (0, 0)).
QImage picture(std::string_view objectName);

// Registers the jellyfish glyph font (U+E009, U+E00A, U+E00B) and returns its family name (empty on failure).
QString glyphFontFamily();

}  // namespace pirunamo::assets
