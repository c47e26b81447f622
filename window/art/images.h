// The game's pictures and the jellyfish glyph font for Qt, compiled in as resources: the PNG files that
// art/pictures.h names, decoded by Qt. The sound cues are not here: they are files beside the
// executable (pirunamo_copy_cues in art/CMakeLists.txt).
#pragma once

#include <QImage>
#include <QString>
#include <string_view>

namespace pirunamo::assets {

// Makes the compiled-in resources available (call once after QGuiApplication exists; safe to call twice).
void init();

// The picture shown by the named object (art::pictureOf), at its exact pixel size; a null QImage for an
// unknown name. By its backing: on the sea, RGB32 (sprites, spears, background); on white, the 8-bit
// palette picture as its file has it (the emblem); transparent, ARGB32 (the icons "icon" 32 px and
// "icon48", and the cursor, whose hotspot is (0, 0)).
QImage picture(std::string_view objectName);

// Registers the jellyfish glyph font (U+E009, U+E00A, U+E00B) and returns its family name (empty on failure).
QString glyphFontFamily();

}  // namespace pirunamo::assets
