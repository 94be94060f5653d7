# Debian's hardening flags (stack protector, fortified functions, format checks, read-only
# relocations bound at start), as dpkg-buildflags gives them, for what the packages ship: the
# programs and the libraries they are made of (tests link the same libraries). The build type
# keeps its own optimisation and debug flags. Sanitizer builds and unoptimised ones (which
# fortification cannot work in) go without.
find_program(ZORVA_DPKG_BUILDFLAGS dpkg-buildflags)
set(ZORVA_HARDENING_COMPILE)
set(ZORVA_HARDENING_LINK)
if(ZORVA_DPKG_BUILDFLAGS AND NOT ZORVA_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  foreach(kind CXXFLAGS CPPFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${ZORVA_DPKG_BUILDFLAGS} --get ${kind} OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(g|O.*|ffile-prefix-map=.*)$")
    if(kind STREQUAL "LDFLAGS")
      list(APPEND ZORVA_HARDENING_LINK ${flags})
    else()
      list(APPEND ZORVA_HARDENING_COMPILE ${flags})
    endif()
  endforeach()
endif()

function(zorva_harden)
  foreach(target ${ARGN})
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE ${ZORVA_HARDENING_COMPILE})
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE ${ZORVA_HARDENING_LINK})
      endif()
    endif()
  endforeach()
endfunction()
