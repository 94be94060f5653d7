# Every outside library the project builds against; all of them come from Debian packages
# listed in scripts/packages.txt. A server-only build (ZORVA_BUILD_CLIENT=OFF) looks up none of
# the client's libraries, and ZORVA_BUILD_TESTS=OFF none of the test frameworks.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost REQUIRED)

# The shared core, the server, the bot and the map tools.
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(PQ REQUIRED IMPORTED_TARGET libpq)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
find_package(pugixml REQUIRED)

# The client and its art tool.
if(ZORVA_BUILD_CLIENT)
  pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
  pkg_check_modules(SDL_IMAGE REQUIRED IMPORTED_TARGET SDL_image)
  pkg_check_modules(SDL_MIXER REQUIRED IMPORTED_TARGET SDL_mixer)
  pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind lua5.2)
  pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
  # SDL_mixer and libsecret are loaded by name at their first use (core/loaded_library): the
  # client is compiled against their headers and never linked with them, so that they stay out
  # of its start-up whatever the linker's --as-needed default (a sanitizer build has none).
  foreach(headers SDL_MIXER SECRET)
    string(TOLOWER "zorva_${headers}_headers" target)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${${headers}_INCLUDE_DIRS})
    target_compile_options(${target} INTERFACE ${${headers}_CFLAGS_OTHER})
  endforeach()
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  set(OpenGL_GL_PREFERENCE LEGACY)
  find_package(OpenGL REQUIRED)
  find_package(X11 REQUIRED)
endif()

# Tests and benchmarks.
if(ZORVA_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
