# Fails when a file in game/ includes anything but another file of game/ or a header of the C++
# standard library: the game's model must build for the server and the bot without the client,
# and for the client without the server. Run as: cmake -DGAME_DIR=... -P this file.
cmake_minimum_required(VERSION 3.25)
set(standard_headers
  algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv chrono
  cinttypes climits clocale cmath codecvt compare complex concepts condition_variable coroutine
  csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype deque
  exception execution filesystem format forward_list fstream functional future initializer_list
  iomanip ios iosfwd iostream istream iterator latch limits list locale map memory memory_resource
  mutex new numbers numeric optional ostream queue random ranges ratio regex scoped_allocator
  semaphore set shared_mutex source_location span sstream stack stdexcept stop_token streambuf
  string string_view syncstream system_error thread tuple type_traits typeindex typeinfo
  unordered_map unordered_set utility valarray variant vector version)

if(NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "no game folder at '${GAME_DIR}'")
endif()
file(GLOB sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
list(LENGTH sources source_count)
if(source_count EQUAL 0)
  message(FATAL_ERROR "no sources in '${GAME_DIR}'")
endif()
set(faults "")
foreach(source ${sources})
  file(STRINGS "${GAME_DIR}/${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"game/([^\"]+)\"")
      if(NOT EXISTS "${GAME_DIR}/${CMAKE_MATCH_1}")
        string(APPEND faults "game/${source}: ${line} (no such file in game/)\n")
      endif()
    elseif(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<([^>]+)>")
      if(NOT CMAKE_MATCH_1 IN_LIST standard_headers)
        string(APPEND faults "game/${source}: ${line} (not the standard library)\n")
      endif()
    else()
      string(APPEND faults "game/${source}: ${line} (outside game/)\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "game/ includes what it must not:\n${faults}")
endif()
message(STATUS "${source_count} files of game/ include game/ and the standard library only")
