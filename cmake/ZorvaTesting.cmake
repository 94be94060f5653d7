include(GoogleTest)

# The wrapper that gives a test its own Xvfb display (and so its own window and GL context).
set(ZORVA_WITH_XVFB ${CMAKE_SOURCE_DIR}/scripts/with-xvfb)

# zorva_add_test(NAME name SOURCES ... [LIBS ...] [WINDOWED] [DEFINES d])
# DEFINES are compile definitions of the test binary.
# A GoogleTest binary whose cases are registered one by one with CTest. WINDOWED tests run each
# case on a private Xvfb display, so they can open the 800 x 600 window in parallel.
function(zorva_add_test)
  cmake_parse_arguments(T "WINDOWED" "NAME;TIMEOUT;DEFINES" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set(props TIMEOUT ${T_TIMEOUT})
  if(T_WINDOWED)
    target_link_libraries(${T_NAME} PRIVATE zorva_test_window)
    set_target_properties(${T_NAME} PROPERTIES CROSSCOMPILING_EMULATOR ${ZORVA_WITH_XVFB})
    list(APPEND props LABELS "windowed;${T_LABELS}")
  elseif(T_LABELS)
    list(APPEND props LABELS "${T_LABELS}")
  endif()
  list(APPEND props ${T_PROPERTIES})
  if(T_DEFINES)
    target_compile_definitions(${T_NAME} PRIVATE ${T_DEFINES})
  endif()
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${props})
endfunction()
