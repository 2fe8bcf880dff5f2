# Shared helpers so that each folder's CMakeLists.txt stays a few lines long.

# vr_add_library(<target> DIRS <dir>... LIBS <lib>...)
# Globs the sources of the given folders (relative to the calling folder, "." for itself).
function(vr_add_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  foreach(d ${ARG_DIRS})
    file(GLOB s CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${d}/*.h)
    list(APPEND sources ${s})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_library(${target} SHARED ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()

# vr_add_tests(<prefix> LIBS <lib>... [GUI] [DIR <folder>])
# Every <folder>/tests/*_test.cpp (default: the calling folder) becomes one test executable, so that
# a test file under construction never stops the others from building.
function(vr_add_tests prefix)
  cmake_parse_arguments(ARG "GUI" "DIR" "LIBS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/tests/*_test.cpp)
  if(ARG_GUI)
    set(main vr_gui_test_main)
  else()
    set(main vr_test_main)
  endif()
  foreach(t ${tests})
    get_filename_component(name ${t} NAME_WE)
    set(exe ${prefix}_${name})
    add_executable(${exe} ${t})
    # The moc scan costs a few seconds per executable; only test files with their own QObject
    # classes need it.
    file(READ ${t} text)
    if(NOT text MATCHES "Q_OBJECT|Q_GADGET")
      set_target_properties(${exe} PROPERTIES AUTOMOC OFF)
    endif()
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} ${main} GTest::gtest GTest::gmock)
    target_include_directories(${exe} PRIVATE ${ARG_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE
      VR_TEST_DATA_DIR="${ARG_DIR}/tests/data"
      VR_PROGRAMMDATEN_DIR="${VR_PROGRAMMDATEN_DIR}")
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(${exe} databases)
    vr_add_test_run(${exe})
  endforeach()
endfunction()

# vr_add_test_run(<exe>)
# CTest runs a test executable whole, one process per test file: a process per test case cost the
# suite several times its own run time in start-ups (Qt, databases, fixtures). A failing case is named
# in the executable's output, which `ctest --output-on-failure` shows.
function(vr_add_test_run exe)
  add_test(NAME ${exe} COMMAND ${exe})
  set_tests_properties(${exe} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()
