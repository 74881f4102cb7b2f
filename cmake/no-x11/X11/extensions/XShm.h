// Stands in for <X11/extensions/XShm.h> outside the X11 backend (see cmake/VrLayers.cmake).
#error "X11 belongs to platform/linux"
