// The game's UTF-8 and Windows' UTF-16, converted both ways for the wide interfaces.
#pragma once

#include <string>
#include <string_view>

namespace pirunamo::win {

std::wstring wide(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

}  // namespace pirunamo::win
