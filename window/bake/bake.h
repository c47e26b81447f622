// The two halves of pirunamo-bake: each draws its part with Qt and writes it as C++ source.
#pragma once

#include <filesystem>

namespace pirunamo::bake {

// Each writes its file into folder and returns false, with a line on stderr, when a check fails.
bool bakeText(const std::filesystem::path& folder);     // text_sheets.cpp
bool bakeWidgets(const std::filesystem::path& folder);  // widget_sheets.cpp

}  // namespace pirunamo::bake
