# fw_module(NAME SOURCES ... [DEPENDS ...] [QT ...])
#
# Declares one static library per source module (fw_model, fw_files, ...). The
# target graph enforces the layering: a module links only what it names, and
# modules that must stay free of Qt simply never list it.
# The shared corpora sit beside the project, or beside the folder of
# working copies a project checkout may live in.
set(FW_CORPORA_DIR "${PROJECT_SOURCE_DIR}/../shared/corpora")
if(NOT IS_DIRECTORY "${FW_CORPORA_DIR}" AND IS_DIRECTORY "${PROJECT_SOURCE_DIR}/../../shared/corpora")
  set(FW_CORPORA_DIR "${PROJECT_SOURCE_DIR}/../../shared/corpora")
endif()

set(FW_WARNINGS -Wall -Wextra -Wpedantic -Werror=switch -Werror=return-type)

function(fw_module NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;QT" ${ARGN})
  add_library(fw_${NAME} STATIC ${ARG_SOURCES})
  target_include_directories(fw_${NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_compile_options(fw_${NAME} PRIVATE ${FW_WARNINGS})
  foreach(dep IN LISTS ARG_DEPENDS)
    target_link_libraries(fw_${NAME} PUBLIC fw_${dep})
  endforeach()
  if(ARG_QT)
    target_link_libraries(fw_${NAME} PUBLIC ${ARG_QT})
    set_target_properties(fw_${NAME} PROPERTIES AUTOMOC ON)
  endif()
endfunction()

# fw_test(NAME SOURCES ... DEPENDS ...): one GoogleTest executable registered with CTest.
function(fw_test NAME)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;ENV" ${ARGN})
  add_executable(${NAME} ${ARG_SOURCES})
  target_compile_options(${NAME} PRIVATE ${FW_WARNINGS})
  target_include_directories(${NAME} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
  foreach(dep IN LISTS ARG_DEPENDS)
    if(TARGET fw_${dep})
      target_link_libraries(${NAME} PRIVATE fw_${dep})
    else()
      target_link_libraries(${NAME} PRIVATE ${dep})
    endif()
  endforeach()
  target_link_libraries(${NAME} PRIVATE fw_testmain GTest::gtest)
  target_compile_definitions(${NAME} PRIVATE
    FW_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    FW_CORPORA_DIR="${FW_CORPORA_DIR}")
  # The test main gives every process its own user folder (FRETWRIGHT_HOME)
  # and the offscreen Qt platform; ENV adds one more variable when needed.
  if(ARG_ENV)
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "${ARG_ENV}")
  else()
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()
