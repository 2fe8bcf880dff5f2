# Shared helpers so that each folder's CMakeLists.txt stays a few lines long.

# Library sources compile in unity batches: one compiler run per batch of 8 files parses the Qt and
# standard headers once for all of them, which takes a library build from scratch to about 40 % of its
# processor time; batches of 16 saved nothing more, and a changed file recompiles only its batch.
# Names in a file's unnamed namespace must therefore differ from those of the other files of its
# library. -DVR_UNITY_BUILD=OFF compiles file by file (to check that each file includes what it uses).
option(VR_UNITY_BUILD "Compile library sources in unity batches" ON)
set(VR_UNITY_BATCH 8)

# vr_add_library(<target> DIRS <dir>... LIBS <lib>...)
# Globs the sources of the given folders (relative to the calling folder, "." for itself). They are
# compiled once (<target>_objects) and linked twice: as the shared library <target> that the tests
# and the other libraries link (so that each of the many test executables links quickly), and as
# the static archive <target>_static that the program and the benchmarks link (so that a start does
# not pay the loader's symbol search across twenty libraries). Properties of the compile belong on
# <target>_objects; vr_library_include_directories adds a public folder to all three.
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
  add_library(${target}_objects OBJECT ${sources})
  set_target_properties(${target}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON
    UNITY_BUILD ${VR_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${VR_UNITY_BATCH})
  # Usage requirements (include folders, definitions) of what the library uses.
  target_link_libraries(${target}_objects PUBLIC ${ARG_LIBS})

  add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})

  set(static_libs)
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^vr_")
      list(APPEND static_libs ${lib}_static)
    else()
      list(APPEND static_libs ${lib})
    endif()
  endforeach()
  add_library(${target}_static STATIC $<TARGET_OBJECTS:${target}_objects>)
  target_link_libraries(${target}_static PUBLIC ${static_libs})

  # The objects' moc runs once, with the objects.
  set_target_properties(${target} ${target}_static PROPERTIES AUTOMOC OFF)
  vr_library_include_directories(${target} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# vr_library_include_directories(<target> <dir>...)
# A public include folder of a library made by vr_add_library, for its compile and its users.
function(vr_library_include_directories target)
  foreach(t ${target}_objects ${target} ${target}_static)
    target_include_directories(${t} PUBLIC ${ARGN})
  endforeach()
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
    target_link_libraries(${exe} PRIVATE ${ARG_LIBS} ${main} vr_test_common)
    target_include_directories(${exe} PRIVATE ${ARG_DIR}/tests)
    target_compile_definitions(${exe} PRIVATE VR_PROGRAMMDATEN_DIR="${VR_PROGRAMMDATEN_DIR}")
    # All tests share one precompiled header (testsupport/), which GCC uses only where the options
    # and macros match. Only the few files that read their folder's data get its path: the header
    # does not look at it, so it serves them all the same.
    if(text MATCHES "VR_TEST_DATA_DIR")
      target_compile_definitions(${exe} PRIVATE VR_TEST_DATA_DIR="${ARG_DIR}/tests/data")
    endif()
    set_target_properties(${exe} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vr_test_pch)
    if(VR_PCH_COMPILER_LAUNCHER)
      set_target_properties(${exe} PROPERTIES CXX_COMPILER_LAUNCHER "${VR_PCH_COMPILER_LAUNCHER}")
    endif()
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
