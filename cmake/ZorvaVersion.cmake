# The program's version and the packages' version. The packages' version rises with every commit
# (the commit count, read when CMake configures), so that apt takes a newer build for an upgrade;
# a tree without git history counts 0.
set(ZORVA_VERSION 0.488)
set(ZORVA_BUILD_NUMBER 0)
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE counted RESULT_VARIABLE failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT failed AND counted MATCHES "^[0-9]+$")
    set(ZORVA_BUILD_NUMBER ${counted})
    # Configure again when HEAD moves: a new commit is a new package version.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE head_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path packed-refs
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE packed_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(watched ${head_file} ${packed_file})
    if(branch)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${branch}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE branch_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      list(APPEND watched ${branch_file})
    endif()
    foreach(file ${watched})
      if(NOT IS_ABSOLUTE ${file})
        set(file ${CMAKE_SOURCE_DIR}/${file})
      endif()
      if(EXISTS ${file})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
      endif()
    endforeach()
  endif()
endif()
# 0.488+N sorts after 0.488 and after every 0.488+M with M < N.
set(ZORVA_PACKAGE_VERSION ${ZORVA_VERSION}+${ZORVA_BUILD_NUMBER})
