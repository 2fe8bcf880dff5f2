# Shared helpers so that each folder's CMakeLists.txt stays a few lines long.

# Library sources compile in unity batches: one compiler run per batch of 8 files parses the Qt and
# standard headers once for all of them, which takes a library build from scratch to about 40 % of its
# processor time; batches of 16 saved only 8 % more, and a changed file recompiles only its batch.
# CI, which always builds from scratch, takes batches of 16 (VR_LIBRARY_BATCH_SIZE; 32 saved no more).
# Names in a file's unnamed namespace must therefore differ from those of the other files of its
# library. -DVR_UNITY_BUILD=OFF compiles file by file (with -DVR_LIBRARY_PCH=OFF: to check that each
# file includes what it uses). The sanitizer build (clang, -O0) takes batches of 32, nearly a library
# each: without optimisation a batch's fixed part weighs more, and five libraries took a quarter less
# processor time than in batches of 8.
option(VR_UNITY_BUILD "Compile library sources in unity batches" ON)
set(VR_UNITY_BATCH 8)
if(VR_SANITIZE)
  set(VR_UNITY_BATCH 32)
endif()
set(VR_LIBRARY_BATCH_SIZE ${VR_UNITY_BATCH} CACHE STRING "Library sources per unity batch")
set(VR_UNITY_BATCH ${VR_LIBRARY_BATCH_SIZE})

# The library sources share two precompiled headers (the standard and Qt headers most of them include):
# one for the libraries without widgets and one with QtGui and QtWidgets for those that link
# Qt6::Widgets, so that a library never sees headers of a module it does not link. Parsing those
# headers was over half of a unity batch's and of each moc compile's processor time. GCC uses a
# precompiled header only where the options and the macros its headers look at match those it was
# made with; the two hosts are compiled as the library objects are (position-independent, the same
# flags) and define only what every library defines (Qt6::Core's QT_CORE_LIB and QT_NO_DEBUG), and
# -Winvalid-pch reports a compile it does not serve. -DVR_LIBRARY_PCH=OFF compiles without them
# (with -DVR_UNITY_BUILD=OFF: to check that each file includes what it uses).
option(VR_LIBRARY_PCH "Compile library sources with a precompiled header of the Qt headers" ON)
set(VR_LIBRARY_PCH_CORE
  <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory> <optional> <stdexcept> <utility>
  <vector>
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QLocale>
  <QPointer> <QString> <QStringList> <QVariant>
  <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(VR_LIBRARY_PCH_WIDGETS
  <QAction> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPixmap>
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout>
  <QHeaderView> <QLabel> <QLineEdit> <QPushButton> <QTabWidget> <QTableWidget> <QToolButton>
  <QVBoxLayout> <QWidget>)

# vr_library_pch_host(<target> <Qt module>... HEADERS <header>...): the object library that makes a
# precompiled header for library objects, with the include folders of the given modules.
function(vr_library_pch_host target)
  cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
  set(host ${CMAKE_BINARY_DIR}/generated/${target}.cpp)
  if(NOT EXISTS ${host})
    file(WRITE ${host} "// The compile that makes the libraries' precompiled header.\n")
  endif()
  add_library(${target} OBJECT ${host})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${target} PRIVATE Qt6::Core)
  foreach(module ${ARG_UNPARSED_ARGUMENTS})
    target_include_directories(${target} SYSTEM PRIVATE
      $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  target_compile_options(${target} PRIVATE ${VR_PCH_PREPROCESS})
  target_precompile_headers(${target} PRIVATE ${ARG_HEADERS})
  if(VR_PCH_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${VR_PCH_COMPILER_LAUNCHER}")
  endif()
endfunction()

if(VR_LIBRARY_PCH)
  vr_library_pch_host(vr_library_pch Qt6::Sql HEADERS ${VR_LIBRARY_PCH_CORE})
  vr_library_pch_host(vr_library_pch_widgets Qt6::Sql Qt6::Gui Qt6::Widgets
    HEADERS ${VR_LIBRARY_PCH_CORE} ${VR_LIBRARY_PCH_WIDGETS})
endif()

# vr_reuse_library_pch(<target> [WIDGETS]): the target compiles with the libraries' precompiled header
# (WIDGETS: the one with QtGui and QtWidgets, for a target that links Qt6::Widgets). Besides the
# libraries, the program's and the probes' main, the test mains, the resource tool and the benchmarks
# use it: each is one file of mostly Qt headers, and it saves each 1.1 to 1.9 s of processor time. They
# are compiled position-independent as the libraries are (Qt's usage requirements add -fPIC).
function(vr_reuse_library_pch target)
  cmake_parse_arguments(ARG "WIDGETS" "" "" ${ARGN})
  if(NOT VR_LIBRARY_PCH)
    return()
  endif()
  if(ARG_WIDGETS)
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vr_library_pch_widgets)
  else()
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vr_library_pch)
  endif()
  target_compile_options(${target} PRIVATE ${VR_PCH_PREPROCESS})
  if(VR_PCH_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${VR_PCH_COMPILER_LAUNCHER}")
  endif()
endfunction()

# moc reads every header a class's header includes, through every include folder it is given, to
# know the macros. AUTOMOC gives it the compiler's own folders as well, and in the standard library
# moc finds nothing that changes its output but spends two thirds of its time there (0.58 s against
# 0.19 s for one header, the same output byte for byte). vr_moc runs moc without those folders.
get_target_property(VR_MOC Qt6::moc LOCATION)
if(CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
  set(VR_MOC_REAL ${VR_MOC})
  list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES "|-I" VR_MOC_DROPPED)
  set(VR_MOC ${CMAKE_BINARY_DIR}/generated/vr_moc)
  file(CONFIGURE OUTPUT ${VR_MOC} @ONLY CONTENT [[#!/bin/sh
# moc without the compiler's own include folders (cmake/VrTargets.cmake).
for a do
  shift
  case $a in
    -I@VR_MOC_DROPPED@) ;;
    *) set -- "$@" "$a" ;;
  esac
done
exec @VR_MOC_REAL@ "$@"
]])
  file(CHMOD ${VR_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
endif()

# vr_enable_moc(<target>): AUTOMOC for a target with a class for moc. Each class's source file
# includes its moc file at its end, so that the moc code compiles in the source's unity batch with
# the headers already parsed; the file AUTOMOC adds for moc files nobody includes is then empty, and
# compiling it with the precompiled header took 1 to 4 s only to load the header.
function(vr_enable_moc target)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE ${VR_MOC})
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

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
  # A library without a class for moc gets no moc step: its scan and the compile of an empty moc file
  # with the precompiled header cost 3 to 6 s of processor time each.
  set(moc OFF)
  foreach(s ${sources})
    file(READ ${s} text)
    if(text MATCHES "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA")
      set(moc ON)
      # The class's source includes the moc file (vr_enable_moc).
      if(s MATCHES "\\.h$")
        get_filename_component(name ${s} NAME_WE)
        string(REGEX REPLACE "\\.h$" ".cpp" source ${s})
        set(source_text "")
        if(EXISTS ${source})
          file(READ ${source} source_text)
        endif()
        string(FIND "${source_text}" "#include \"moc_${name}.cpp\"" at)
        if(at EQUAL -1)
          message(FATAL_ERROR "${s} has a class for moc: ${name}.cpp must end with #include \"moc_${name}.cpp\"")
        endif()
      endif()
    endif()
  endforeach()
  if(moc)
    vr_enable_moc(${target}_objects)
  endif()
  # Usage requirements (include folders, definitions) of what the library uses.
  target_link_libraries(${target}_objects PUBLIC ${ARG_LIBS})
  # A library links widgets when it or a library of ours it links does.
  get_property(widget_libraries GLOBAL PROPERTY VR_WIDGET_LIBRARIES)
  set(widgets OFF)
  foreach(lib ${ARG_LIBS})
    if(lib STREQUAL "Qt6::Widgets" OR lib IN_LIST widget_libraries)
      set(widgets ON)
    endif()
  endforeach()
  if(widgets)
    set_property(GLOBAL APPEND PROPERTY VR_WIDGET_LIBRARIES ${target})
  endif()
  if(widgets)
    vr_reuse_library_pch(${target}_objects WIDGETS)
  else()
    vr_reuse_library_pch(${target}_objects)
  endif()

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

  vr_library_include_directories(${target} ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# vr_add_module(<target> SOURCES <file>... LIBS <lib>...)
# A part of the program that is loaded when first used (environment/ProgramModules.h): a shared
# module lib<target>.so in the program's folder. Its entries are extern "C" and the only symbols
# it exports; it links Qt, never the program's own libraries, so that it needs nothing of the
# executable. Whatever runs the module depends on its target.
function(vr_add_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${target} MODULE ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# vr_library_include_directories(<target> <dir>...)
# A public include folder of a library made by vr_add_library, for its compile and its users.
function(vr_library_include_directories target)
  foreach(t ${target}_objects ${target} ${target}_static)
    target_include_directories(${t} PUBLIC ${ARGN})
  endforeach()
endfunction()

# vr_add_tests(<prefix> LIBS <lib>... [GUI] [DIR <folder>] [INCLUDES <dir>...]
#              [DEFINITIONS <def>...] [DEPENDS <target>...] [GROUP <name>])
# INCLUDES, DEFINITIONS and DEPENDS apply to every test program with a file of the folder. With GROUP,
# the folder's files are compiled with those of the group's other folders (vr_add_test_groups).
# The <folder>/tests/*_test.cpp (default: the calling folder) are compiled in batches of
# VR_TEST_BATCH_SIZE files, each batch one unity source and one executable <prefix>_tests<n>: a test
# file's compile is mostly the instantiation of the templates that every test file uses (GoogleTest's
# and Qt's), which a batch does once for all its files; four files take a third of the time they
# take one by one, one batch of twelve about 80 % of two batches of six, and batches of up to 24 took
# the test compiles of a whole build about a sixth less processor time than batches of up to 12
# (bench/README.md, "Build time"). Each test file still
# runs in a process of its own: CTest runs the batch's program as <prefix>_<file> with a filter on
# the file's test suites, which therefore differ from those of the other files of the batch, as do
# the names in the files' unnamed namespaces. (A build folder made before keeps the size of its
# cache, 12; -DVR_TEST_BATCH_SIZE=24 gives it the new one.)
set(VR_TEST_BATCH_SIZE 24 CACHE STRING "Test files per unity batch")

# The GoogleTest filter that selects the tests of one test file: the suites it defines, plain,
# parameterised (<instance>/<suite>.<test>/<n>) and typed (<suite>/<n>.<test>).
function(vr_test_file_suites file out_suites)
  file(READ ${file} text)
  string(REGEX MATCHALL "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\r\n]*[A-Za-z_][A-Za-z0-9_]*"
    uses "${text}")
  set(suites)
  foreach(use ${uses})
    string(REGEX REPLACE "^[A-Z_]+\\([ \t\r\n]*" "" suite "${use}")
    list(APPEND suites ${suite})
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out_suites} ${suites} PARENT_SCOPE)
endfunction()

# vr_test_file_filter(<file> <exe> <seen suites variable> <out filter>): the filter of one test file of
# the program <exe>; the file's suites must not be among those seen in the program's other files.
function(vr_test_file_filter file exe seen_var out_filter)
  vr_test_file_suites(${file} suites)
  if(NOT suites)
    message(FATAL_ERROR "${file}: no test suite found for its filter")
  endif()
  set(seen ${${seen_var}})
  set(filter)
  foreach(suite ${suites})
    if(suite IN_LIST seen)
      message(FATAL_ERROR "${file}: test suite ${suite} is also defined by another file of ${exe}")
    endif()
    list(APPEND seen ${suite})
    list(APPEND filter "${suite}.*" "${suite}/*" "*/${suite}.*")
  endforeach()
  list(JOIN filter ":" filter)
  set(${seen_var} ${seen} PARENT_SCOPE)
  set(${out_filter} "${filter}" PARENT_SCOPE)
endfunction()

function(vr_add_tests prefix)
  cmake_parse_arguments(ARG "GUI" "DIR;GROUP" "LIBS;INCLUDES;DEFINITIONS;DEPENDS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${ARG_DIR}/tests/*_test.cpp)
  list(SORT tests)
  if(ARG_GUI)
    set(ARG_MAIN vr_gui_test_main)
  else()
    set(ARG_MAIN vr_test_main)
  endif()
  set_property(GLOBAL PROPERTY VR_TEST_PART_${prefix}_TESTS "${tests}")
  foreach(key DIR MAIN LIBS INCLUDES DEFINITIONS DEPENDS)
    set_property(GLOBAL PROPERTY VR_TEST_PART_${prefix}_${key} "${ARG_${key}}")
  endforeach()
  if(ARG_GROUP)
    set_property(GLOBAL APPEND PROPERTY VR_TEST_GROUPS ${ARG_GROUP})
    set_property(GLOBAL APPEND PROPERTY VR_TEST_GROUP_${ARG_GROUP} ${prefix})
  else()
    vr_add_test_programs(${prefix} ${prefix})
  endif()
endfunction()

# vr_add_test_groups(): the test programs of the folders that vr_add_tests put into a GROUP, called
# once all folders are added. Small folders share batches: each batch pays the same few seconds for
# the tests' header and the templates every test file uses, however few files it has. Their CTest
# runs are declared in the top folder, so a folder cannot set properties on them.
function(vr_add_test_groups)
  get_property(groups GLOBAL PROPERTY VR_TEST_GROUPS)
  list(REMOVE_DUPLICATES groups)
  foreach(group ${groups})
    get_property(parts GLOBAL PROPERTY VR_TEST_GROUP_${group})
    vr_add_test_programs(${group} ${parts})
  endforeach()
endfunction()

# vr_add_test_programs(<name> <part>...): the test programs <name>_tests<n> of the test files of the
# parts (folders given to vr_add_tests), shared out evenly into batches of up to VR_TEST_BATCH_SIZE
# (13 files are batches of 7 and 6, not 12 and 1). A batch gets what each of its parts asks for
# (libraries, include folders, definitions, dependencies); every file keeps its CTest name,
# <part>_<file>.
function(vr_add_test_programs name)
  set(tests)
  set(owners)
  set(names)
  set(main)
  foreach(part ${ARGN})
    get_property(part_tests GLOBAL PROPERTY VR_TEST_PART_${part}_TESTS)
    get_property(part_main GLOBAL PROPERTY VR_TEST_PART_${part}_MAIN)
    if(main AND NOT part_main STREQUAL main)
      message(FATAL_ERROR "test programs ${name}: ${part} needs ${part_main}, the others ${main}")
    endif()
    set(main ${part_main})
    foreach(t ${part_tests})
      get_filename_component(file_name ${t} NAME_WE)
      list(APPEND tests ${t})
      list(APPEND owners ${part})
      list(APPEND names ${part}_${file_name})
    endforeach()
  endforeach()
  list(LENGTH tests count)
  math(EXPR batches "(${count} + ${VR_TEST_BATCH_SIZE} - 1) / ${VR_TEST_BATCH_SIZE}")
  set(batch 0)
  set(first 0)
  while(first LESS count)
    math(EXPR last "(${batch} + 1) * ${count} / ${batches} - 1")
    math(EXPR length "${last} - ${first} + 1")
    list(SUBLIST tests ${first} ${length} files)
    list(SUBLIST names ${first} ${length} file_names)
    list(SUBLIST owners ${first} ${length} batch_parts)
    list(REMOVE_DUPLICATES batch_parts)
    math(EXPR batch "${batch} + 1")
    math(EXPR first "${last} + 1")
    foreach(key DIR LIBS INCLUDES DEFINITIONS DEPENDS)
      set(all_${key})
      foreach(part ${batch_parts})
        get_property(value GLOBAL PROPERTY VR_TEST_PART_${part}_${key})
        list(APPEND all_${key} ${value})
      endforeach()
    endforeach()
    set(exe ${name}_tests${batch})
    vr_add_test_batch(${exe} "${files}" "${file_names}" "${all_LIBS};${main}" "${all_DIR}")
    target_include_directories(${exe} PRIVATE ${all_INCLUDES})
    target_compile_definitions(${exe} PRIVATE ${all_DEFINITIONS})
    if(all_DEPENDS)
      add_dependencies(${exe} ${all_DEPENDS})
    endif()
  endwhile()
endfunction()

# One batch of tests: the program <exe> of the files and a CTest run per file, named as names gives;
# dirs are the folders whose tests/ the files come from.
function(vr_add_test_batch exe files names libs dirs)
  add_executable(${exe} ${files})
  set_target_properties(${exe} PROPERTIES UNITY_BUILD ${VR_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE 0)
  # In a unity source every test file is an included file, and GCC then warns about each fixture of
  # the file's unnamed namespace that a test derives from; within one program that is harmless.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${exe} PRIVATE -Wno-subobject-linkage)
  endif()
  # The moc scan costs a few seconds per executable; only batches with their own QObject classes
  # need it.
  set(moc OFF)
  set(data OFF)
  set(seen)
  foreach(t name IN ZIP_LISTS files names)
    file(READ ${t} text)
    if(text MATCHES "Q_OBJECT|Q_GADGET")
      set(moc ON)
    endif()
    if(text MATCHES "VR_TEST_DATA_DIR")
      set(data ON)
    endif()
    vr_test_file_filter(${t} ${exe} seen filter)
    vr_add_test_run(${exe} NAME ${name} FILTER "${filter}")
  endforeach()
  if(moc)
    vr_enable_moc(${exe})
  endif()
  target_link_libraries(${exe} PRIVATE ${libs} vr_test_common)
  foreach(dir ${dirs})
    target_include_directories(${exe} PRIVATE ${dir}/tests)
  endforeach()
  target_compile_definitions(${exe} PRIVATE VR_PROGRAMMDATEN_DIR="${VR_PROGRAMMDATEN_DIR}")
  # All tests share one precompiled header (testsupport/), which GCC uses only where the options
  # and macros match. Only the batches that read their folder's data get its path: the header
  # does not look at it, so it serves them all the same.
  if(data)
    list(LENGTH dirs count)
    if(NOT count EQUAL 1)
      message(FATAL_ERROR
        "${exe}: a file that reads its folder's data (VR_TEST_DATA_DIR) shares its program with another folder")
    endif()
    target_compile_definitions(${exe} PRIVATE VR_TEST_DATA_DIR="${dirs}/tests/data")
  endif()
  vr_use_test_pch(${exe})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(${exe} databases)
endfunction()

# vr_use_test_pch(<target>): a test program that links vr_test_common compiles with the tests' shared
# precompiled header.
function(vr_use_test_pch target)
  set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM vr_test_pch)
  if(VR_PCH_COMPILER_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${VR_PCH_COMPILER_LAUNCHER}")
  endif()
endfunction()

# vr_add_test_run(<exe> [NAME <test>] [FILTER <gtest filter>] [ENVIRONMENT <var=value>...])
# CTest runs a test executable whole, one process per test file: a process per test case cost the
# suite several times its own run time in start-ups (Qt, databases, fixtures). A program of several
# test files runs once per file (NAME) with the file's tests (FILTER). A failing case is named in the
# executable's output, which `ctest --output-on-failure` shows.
function(vr_add_test_run exe)
  cmake_parse_arguments(ARG "" "NAME;FILTER" "ENVIRONMENT" ${ARGN})
  set(environment QT_QPA_PLATFORM=offscreen ${ARG_ENVIRONMENT})
  if(NOT ARG_NAME)
    set(ARG_NAME ${exe})
  endif()
  if(ARG_FILTER)
    add_test(NAME ${ARG_NAME} COMMAND ${exe} --gtest_filter=${ARG_FILTER})
  else()
    add_test(NAME ${ARG_NAME} COMMAND ${exe})
  endif()
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
endfunction()
