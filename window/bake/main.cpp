// Bakes the page's sheets with the window's own Qt, fonts and style:
//   pirunamo-bake --write FOLDER   writes text_sheets.cpp and widget_sheets.cpp into FOLDER
//   pirunamo-bake --check FOLDER   fails, with one line naming the stale files, unless FOLDER holds
//                                  what a bake writes now
// Run on the offscreen platform with the game's fonts installed.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "bake.h"
#include "window/app_setup.h"

namespace {

std::optional<std::string> contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode != "--write" && mode != "--check") {
    std::fputs("usage: pirunamo-bake --write FOLDER | --check FOLDER\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  pirunamo::window::setUpApplication();
  const std::filesystem::path folder = argv[2];
  const std::optional<std::string> text = pirunamo::bake::bakeText();
  const std::optional<std::string> widgets = text ? pirunamo::bake::bakeWidgets() : std::nullopt;
  if (!widgets) return 1;

  std::string stale;
  for (const auto& [name, baked] :
       {std::pair{"text_sheets.cpp", &*text}, std::pair{"widget_sheets.cpp", &*widgets}}) {
    const std::filesystem::path file = folder / name;
    if (mode == "--check") {
      if (contents(file) != *baked) stale += (stale.empty() ? "" : " and ") + file.string();
      continue;
    }
    std::ofstream out(file, std::ios::binary);
    out << *baked;
    out.close();
    if (!out) {
      std::fprintf(stderr, "pirunamo-bake: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  if (!stale.empty()) {
    std::fprintf(stderr, "pirunamo-bake: %s %s stale: refresh with `%s`\n", stale.c_str(),
                 stale.find(" and ") == std::string::npos ? "is" : "are", pirunamo::bake::kRegenerate);
    return 1;
  }
  return 0;
}
