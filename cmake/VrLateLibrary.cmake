# Libraries only a later feature needs are not linked: the program opens them
# on first use through platform/LateLibrary (see there why). Their headers are
# still compiled against, so their types and constants stay checked.

# vr_late_library(<target> <PUBLIC|PRIVATE> <pkg-prefix> <lib> <macro>):
# <target> compiles with the headers of pkg_check_modules(<pkg-prefix> ...),
# without linking it, and gets <macro>="<soname of lib<lib>.so>" privately,
# the name LateLibrary opens, read from the library the build found.
function(vr_late_library target scope prefix lib macro)
  set(soname "")
  foreach(path ${${prefix}_LINK_LIBRARIES})
    get_filename_component(file ${path} NAME)
    if(file MATCHES "^lib${lib}\\.so")
      execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${path} OUTPUT_VARIABLE dump
                      RESULT_VARIABLE failed)
      if(NOT failed AND dump MATCHES "SONAME +([^ \n]+)")
        set(soname ${CMAKE_MATCH_1})
        # The package the program now depends on without linking it.
        file(REAL_PATH ${path} real)
        set_property(GLOBAL APPEND PROPERTY VR_LATE_LIBRARY_FILES ${real})
      endif()
    endif()
  endforeach()
  if(soname STREQUAL "")
    message(FATAL_ERROR "no soname found for lib${lib} in ${${prefix}_LINK_LIBRARIES}")
  endif()
  target_include_directories(${target} SYSTEM ${scope} ${${prefix}_INCLUDE_DIRS})
  target_compile_options(${target} ${scope} ${${prefix}_CFLAGS_OTHER})
  target_compile_definitions(${target} PRIVATE ${macro}="${soname}")
  target_link_libraries(${target} PRIVATE vr_platform ${CMAKE_DL_LIBS})
endfunction()
