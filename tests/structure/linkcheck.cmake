# The link check over small projects, each showing one kind of offence or none: the configure must fail
# exactly where a forbidden item is linked, naming every target that links it.
#   cmake -DCHECKS=<ZvLinkChecks.cmake> -DWORK=<scratch folder> -P linkcheck.cmake

set(failures "")

# run_case(<name> <body> <expected problem lines...>): no expected line means the configure must pass.
function(run_case name body)
  set(dir ${WORK}/${name})
  file(REMOVE_RECURSE ${dir})
  file(WRITE ${dir}/lib.c "int lib(void) { return 0; }\n")
  file(WRITE ${dir}/CMakeLists.txt
       "cmake_minimum_required(VERSION 3.18)\nproject(${name} LANGUAGES C)\ninclude(${CHECKS})\n"
       "add_library(Qt5::Widgets INTERFACE IMPORTED)\n${body}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(problems "")
  string(REGEX MATCHALL "  [A-Za-z0-9_:]+ links [A-Za-z0-9_:]+" found "${err}")
  foreach(line ${found})
    string(STRIP "${line}" line)
    list(APPEND problems "${line}")
  endforeach()
  set(expected "${ARGN}")
  set(passed FALSE)
  if(rc EQUAL 0)
    set(passed TRUE)
  endif()
  set(should_pass FALSE)
  if(expected STREQUAL "")
    set(should_pass TRUE)
  endif()
  if(NOT "${problems}" STREQUAL "${expected}" OR NOT passed STREQUAL should_pass)
    string(APPEND failures "\n${name}: exit ${rc}, found [${problems}], expected [${expected}]")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(common "add_library(zvcommon_core STATIC lib.c)
add_library(zvcommon STATIC lib.c)
target_link_libraries(zvcommon PUBLIC zvcommon_core Qt5::Widgets)")

# The cores link the core: nothing forbidden.
run_case(clean "${common}
add_library(zvgeometry STATIC lib.c)
target_link_libraries(zvgeometry PUBLIC zvcommon_core)
add_library(zvrender STATIC lib.c)
target_link_libraries(zvrender PUBLIC zvgeometry zvcommon)
zv_forbid_links(TARGETS zvcommon_core zvgeometry FORBIDDEN Qt5::Widgets zvcommon)")

# The common library's core links the widgets itself.
run_case(core_links_widgets "${common}
target_link_libraries(zvcommon_core PUBLIC Qt5::Widgets)
zv_forbid_links(TARGETS zvcommon_core FORBIDDEN Qt5::Widgets)"
  "zvcommon_core links Qt5::Widgets")

# A library above the lowest brings the GUI part in, privately: its users link it all the same.
run_case(through_a_private_link "${common}
add_library(zvgeometry STATIC lib.c)
target_link_libraries(zvgeometry PUBLIC zvcommon_core)
add_library(zvparams STATIC lib.c)
target_link_libraries(zvparams PRIVATE zvcommon)
add_library(zvengine STATIC lib.c)
target_link_libraries(zvengine PUBLIC zvgeometry zvparams)
zv_forbid_links(TARGETS zvgeometry zvengine FORBIDDEN Qt5::Widgets zvcommon)"
  "zvengine links Qt5::Widgets" "zvengine links zvcommon")

if(failures)
  message(FATAL_ERROR "Link check:${failures}")
endif()
message("3 passed, 0 failed")
