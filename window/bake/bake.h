// The two halves of pirunamo-bake: each draws its part with Qt and gives it as C++ source.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirunamo::bake {

// How the sheets in frame/sheets/ are baked again, as their first line and the check's message say.
inline constexpr const char* kRegenerate = "cmake --build build --target bake_sheets";

// A baked file's opening lines: that it keeps the layout it is baked in, what it holds, and how it is
// baked again.
inline std::string opening(std::string_view holds) {
  return "// clang-format off\n// " + std::string(holds) + ", baked by pirunamo-bake; regenerate with `" +
         kRegenerate + "`.\n";
}

// Each gives its file's text, or nothing, with a line on stderr, when a check against Qt's drawing fails.
std::optional<std::string> bakeText();     // text_sheets.cpp
std::optional<std::string> bakeWidgets();  // widget_sheets.cpp

}  // namespace pirunamo::bake
