/*
 * Writes a widget_sheets.cpp that holds one include line and no sheet data.
 */
#include <fstream>

#include "bake.h"

namespace pirunamo::bake {

bool bakeWidgets(const std::filesystem::path& folder) {
  std::ofstream out(folder / "widget_sheets.cpp");
  out << "#include \"web/frame/widget_sheet.h\"\n";
  return static_cast<bool>(out);
}

}  // namespace pirunamo::bake
