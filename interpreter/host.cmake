# Included by CMakeLists.txt: the host test, which loads libKVRInterpreter.so with dlopen and drives it
# through its C interface with fake callbacks over an in-memory catalogue (it links none of the
# library's objects), and the fuzz target that runs what compiles.
# The host test's code compiles once for both libraries it drives: it loads KVR_LIBRARY_PATH, or
# the library that KVR_HOST_LIBRARY names.
add_library(interpreter_host_objects OBJECT ${CMAKE_CURRENT_SOURCE_DIR}/tests/host/kvrhost.cpp)
target_link_libraries(interpreter_host_objects PRIVATE GTest::gtest)
target_include_directories(interpreter_host_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
# Test code without optimisation: the library it loads is built as shipped.
target_compile_options(interpreter_host_objects PRIVATE -O0)
target_compile_definitions(interpreter_host_objects PRIVATE KVR_LIBRARY_PATH="$<TARGET_FILE:KVRInterpreter>"
  KVR_SEED_PROGRAMS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus")
add_executable(interpreter_host_test $<TARGET_OBJECTS:interpreter_host_objects>)
target_link_libraries(interpreter_host_test PRIVATE GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
set_target_properties(interpreter_host_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(interpreter_host_test KVRInterpreter)
vr_add_test_run(interpreter_host_test)

# The same library with the portable dispatch of the decoded run (a switch instead of label addresses,
# for compilers without them), driven by the same host test: both dispatches give the same results.
# Only the dispatch's source looks at KVR_PORTABLE_DISPATCH; the other objects are the library's.
add_library(KVRInterpreterPortable SHARED ${KVR_DISPATCH_SOURCE} $<TARGET_OBJECTS:kvr_interpreter_core>)
target_include_directories(KVRInterpreterPortable PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(KVRInterpreterPortable PRIVATE KVR_PORTABLE_DISPATCH)
set_target_properties(KVRInterpreterPortable PROPERTIES
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests
  CXX_VISIBILITY_PRESET hidden
  VISIBILITY_INLINES_HIDDEN ON
  LINK_FLAGS "${KVR_NO_UNDEFINED} -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/KVRInterpreter.map"
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/KVRInterpreter.map)
add_executable(interpreter_host_portable_test $<TARGET_OBJECTS:interpreter_host_objects>)
target_link_libraries(interpreter_host_portable_test PRIVATE GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
set_target_properties(interpreter_host_portable_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(interpreter_host_portable_test KVRInterpreterPortable)
vr_add_test_run(interpreter_host_portable_test ENVIRONMENT "KVR_HOST_LIBRARY=$<TARGET_FILE:KVRInterpreterPortable>")

if(COMMAND kvr_add_fuzzer)
  kvr_add_fuzzer(kvr_run_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/run_fuzz.cpp)
endif()
