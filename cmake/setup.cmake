# The build's set-up in one place: language and warnings, the options, and everything found on the
# system (Debian's packages, listed in scripts/install-deps.sh). Folders only add their targets.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "" FORCE)
endif()

option(PIRUNAMO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(PIRUNAMO_NO_QT "Build only what needs no Qt: the core, pirunamo-sim and their tests" OFF)
option(PIRUNAMO_BENCH "Build the benchmarks" ON)
option(PIRUNAMO_FUZZ "Build only the fuzz targets and what they read with (clang: libFuzzer, ASan, UBSan)" OFF)
option(PIRUNAMO_CORE_ONLY "Build only the portable core and pirunamo-sim with its scenario tests (the browser and Windows builds)" OFF)
if(PIRUNAMO_CORE_ONLY)
  set(PIRUNAMO_NO_QT ON)
  set(PIRUNAMO_BENCH OFF)
endif()

if(PIRUNAMO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz targets need clang's libFuzzer: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(PIRUNAMO_SANITIZE ON)
  set(PIRUNAMO_NO_QT ON)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

add_compile_options(-Wall -Wextra -Wpedantic)
if(EMSCRIPTEN)
  # The core reports bad input by exceptions, which Emscripten leaves out unless asked: WebAssembly's
  # own, which cost no call through the script on the way and less code than ones emulated there.
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
  # The page (built for size) is optimised for size across every library at its link.
  if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    add_compile_options(-Oz -flto -mbulk-memory)
    add_link_options(-Oz -flto -mbulk-memory)
  endif()
endif()
if(PIRUNAMO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

# Names the program carries: its version and the application id of its desktop entry, icons and
# metainfo (reverse DNS of the credit address's domain).
set(PIRUNAMO_APP_ID org.example.pirunamo)
add_compile_definitions(PIRUNAMO_VERSION="${PROJECT_VERSION}" PIRUNAMO_APP_ID="${PIRUNAMO_APP_ID}")

# Debian's games layout: the game in games/, its cues in share/games/pirunamo/, both below the prefix.
include(GNUInstallDirs)
set(PIRUNAMO_INSTALL_GAMESDIR games CACHE STRING "the game's folder below the prefix")
set(PIRUNAMO_INSTALL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/games/pirunamo CACHE STRING "its data below the prefix")
# The game finds its data from where it runs, so that a relocated prefix works: no path is compiled in.
file(RELATIVE_PATH PIRUNAMO_DATA_FROM_EXE /prefix/${PIRUNAMO_INSTALL_GAMESDIR} /prefix/${PIRUNAMO_INSTALL_DATADIR})

enable_testing()
if(NOT PIRUNAMO_CORE_ONLY)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  find_package(Threads REQUIRED)
endif()

# The JSON library, used as headers only from Debian's package, by the tests that read a state as any
# JSON reader would (the game reads its states with its own, record/json.h). Only its folder is linked
# in, so that a cross build does not see the system's C library headers.
add_library(pirunamo_json_library INTERFACE)
find_path(PIRUNAMO_nlohmann_ROOT nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/third_party)
file(CREATE_LINK ${PIRUNAMO_nlohmann_ROOT}/nlohmann ${PROJECT_BINARY_DIR}/third_party/nlohmann SYMBOLIC)
target_include_directories(pirunamo_json_library SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/third_party)

# Each library exports its own folder, and no other, as "folder/...": a file can include another
# folder's headers only through that folder's library, so the build keeps the "may use" table true.
function(pirunamo_headers target folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL INTERFACE_LIBRARY)
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
if(NOT PIRUNAMO_CORE_ONLY)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PULSE REQUIRED IMPORTED_TARGET libpulse libpulse-simple)
  pkg_check_modules(SAMPLERATE REQUIRED IMPORTED_TARGET samplerate)
endif()
if(PIRUNAMO_BENCH AND NOT PIRUNAMO_SANITIZE)
  find_package(benchmark REQUIRED)
endif()

# Debian's interpreter, which has python3-fonttools, before any other on the PATH.
find_program(PIRUNAMO_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(PIRUNAMO_PYTHON NAMES python3 REQUIRED)

if(NOT PIRUNAMO_NO_QT)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Test)
  # What the window and sound tests start and drive: a display, a sound server, and their tools.
  foreach(tool Xvfb xdotool import pulseaudio pactl parec)
    find_program(PIRUNAMO_${tool} ${tool} REQUIRED)
  endforeach()
endif()
