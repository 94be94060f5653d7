# The program's version and the packages' version. The packages' version rises with every commit:
# 0.488+N, N the commit count when CMake configured the build folder (a tree without git history
# counts 0), so that apt takes a newer build for an upgrade. It is read at configure time only: a
# build folder configured again after a commit takes the new count, and one in use does not
# rebuild its programs mid-run because a commit was made.
set(ZORVA_VERSION 0.488)
set(ZORVA_BUILD_NUMBER 0)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE counted RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND counted MATCHES "^[0-9]+$")
    set(ZORVA_BUILD_NUMBER ${counted})
  endif()
endif()
# 0.488+N sorts after 0.488 and after every 0.488+M with M < N.
set(ZORVA_PACKAGE_VERSION ${ZORVA_VERSION}+${ZORVA_BUILD_NUMBER})
