# Layering rules the build enforces by itself.
#
# X11 belongs to platform/linux. Its headers sit in /usr/include, where no
# include path can hide them, so every other library and program of the
# product gets cmake/no-x11 first on its own include path: <X11/Xlib.h> and
# its siblings resolve to headers there that stop the compiler with an #error.
# The X11 backend marks itself with vr_x11_backend(); vr_forbid_x11() runs once
# over the product folders after they were all added, so a new library is
# covered without anyone remembering to opt in. Tests are not covered: the X11
# tests talk to the server directly.
set(VR_NO_X11_DIR ${CMAKE_CURRENT_LIST_DIR}/no-x11)

function(vr_x11_backend target)
  set_property(TARGET ${target} PROPERTY VR_X11_BACKEND ON)
endfunction()

function(_vr_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _vr_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# vr_forbid_x11(<folder>...): every library and executable defined in the
# folders (and below) that is not the X11 backend refuses X11 headers.
function(vr_forbid_x11)
  foreach(dir IN LISTS ARGN)
    _vr_targets_below(${dir} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(backend ${target} VR_X11_BACKEND)
      if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" AND NOT backend)
        target_include_directories(${target} BEFORE PRIVATE ${VR_NO_X11_DIR})
      endif()
    endforeach()
  endforeach()
endfunction()
