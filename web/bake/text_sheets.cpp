/*
 * Writes a text_sheets.cpp that holds one include line and no sheet data.
 */
#include <fstream>

#include "bake.h"

namespace pirunamo::bake {

bool bakeText(const std::filesystem::path& folder) {
  std::ofstream out(folder / "text_sheets.cpp");
  out << "#include \"web/frame/text_sheet.h\"\n";
  return static_cast<bool>(out);
}

}  // namespace pirunamo::bake
