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
  pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl SDL_image SDL_mixer)
  pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind lua5.2)
  pkg_check_modules(SECRET REQUIRED IMPORTED_TARGET libsecret-1)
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
