/*
 * Expands VR_DEFINE_LATE_LIBRARY for SecretCalls, with VR_SECRET_TABLE defined before the header.
 */
#define VR_SECRET_TABLE
#include "records/SecretCalls.h"

VR_DEFINE_LATE_LIBRARY(Secret, SecretCalls, VR_SECRET_FUNCTIONS, VR_LIBSECRET_SONAME)
