/*
 * Lets the program reach libical only when it is needed, through the table that
 * VR_DECLARE_LATE_LIBRARY declares and IcalCalls.cpp defines from the same name list. Outside that
 * file, the block of #defines turns each plain libical call such as icalcomponent_new(...) into a
 * call through ::vr::Ical(), so callers are written as usual. The #defines come after the libical
 * include, so its prototypes keep their own names.
 */
#pragma once
// libical (and the ICU it brings) is opened when iCalendar is first read or written.
#include <libical/ical.h>

#include <string>

#include "platform/LateLibrary.h"

// Every libical function the interop code calls must appear here and in the matching #define
// below. A call missing from the #define block goes to the function by its own name rather than
// through Ical(), and a name missing from this list has no table member for its #define to reach.
#define VR_ICAL_FUNCTIONS(X)           \
  X(icalcomponent_add_component)       \
  X(icalcomponent_add_property)        \
  X(icalcomponent_as_ical_string_r)    \
  X(icalcomponent_free)                \
  X(icalcomponent_get_description)     \
  X(icalcomponent_get_dtend)           \
  X(icalcomponent_get_dtstart)         \
  X(icalcomponent_get_due)             \
  X(icalcomponent_get_first_component) \
  X(icalcomponent_get_first_property)  \
  X(icalcomponent_get_next_component)  \
  X(icalcomponent_get_next_property)   \
  X(icalcomponent_get_status)          \
  X(icalcomponent_get_summary)         \
  X(icalcomponent_get_uid)             \
  X(icalcomponent_isa)                 \
  X(icalcomponent_merge_component)     \
  X(icalcomponent_new)                 \
  X(icalcomponent_remove_component)    \
  X(icalcomponent_remove_property)     \
  X(icalcomponent_set_uid)             \
  X(icaldurationtype_as_int)           \
  X(icaldurationtype_from_int)         \
  X(icalerror_set_errors_are_fatal)    \
  X(icalmemory_free_buffer)            \
  X(icalparameter_new_value)           \
  X(icalparser_parse_string)           \
  X(icalperiodtype_null_period)        \
  X(icalproperty_add_parameter)        \
  X(icalproperty_free)                 \
  X(icalproperty_get_categories)       \
  X(icalproperty_get_dtstamp)          \
  X(icalproperty_get_lastmodified)     \
  X(icalproperty_get_percentcomplete)  \
  X(icalproperty_get_priority)         \
  X(icalproperty_get_rrule)            \
  X(icalproperty_get_trigger)          \
  X(icalproperty_get_value_as_string)  \
  X(icalproperty_get_x)                \
  X(icalproperty_get_x_name)           \
  X(icalproperty_get_xlicerror)        \
  X(icalproperty_new_action)           \
  X(icalproperty_new_calscale)         \
  X(icalproperty_new_categories)       \
  X(icalproperty_new_completed)        \
  X(icalproperty_new_description)      \
  X(icalproperty_new_dtend)            \
  X(icalproperty_new_dtstamp)          \
  X(icalproperty_new_dtstart)          \
  X(icalproperty_new_due)              \
  X(icalproperty_new_from_string)      \
  X(icalproperty_new_percentcomplete)  \
  X(icalproperty_new_priority)         \
  X(icalproperty_new_prodid)           \
  X(icalproperty_new_rdate)            \
  X(icalproperty_new_status)           \
  X(icalproperty_new_summary)          \
  X(icalproperty_new_transp)           \
  X(icalproperty_new_trigger)          \
  X(icalproperty_new_uid)              \
  X(icalproperty_new_version)          \
  X(icalproperty_new_x)                \
  X(icalproperty_set_x_name)           \
  X(icalrecur_freq_to_string)          \
  X(icalrecurrencetype_month_month)    \
  X(icaltime_add)                      \
  X(icaltime_as_ical_string)           \
  X(icaltime_as_timet_with_zone)       \
  X(icaltime_from_string)              \
  X(icaltime_from_timet_with_zone)     \
  X(icaltime_is_null_time)             \
  X(icaltime_is_utc)                   \
  X(icaltime_is_valid_time)            \
  X(icaltime_null_date)                \
  X(icaltime_null_time)                \
  X(icaltime_set_timezone)             \
  X(icaltimezone_get_utc_timezone)

// The table, TryIcal() (null if the library cannot be opened) and Ical().
VR_DECLARE_LATE_LIBRARY(Ical, IcalCalls, VR_ICAL_FUNCTIONS)

// Calls by their own names go through the table, so callers read as usual.
#ifndef VR_ICAL_TABLE
#define icalcomponent_add_component (::vr::Ical().icalcomponent_add_component)
#define icalcomponent_add_property (::vr::Ical().icalcomponent_add_property)
#define icalcomponent_as_ical_string_r (::vr::Ical().icalcomponent_as_ical_string_r)
#define icalcomponent_free (::vr::Ical().icalcomponent_free)
#define icalcomponent_get_description (::vr::Ical().icalcomponent_get_description)
#define icalcomponent_get_dtend (::vr::Ical().icalcomponent_get_dtend)
#define icalcomponent_get_dtstart (::vr::Ical().icalcomponent_get_dtstart)
#define icalcomponent_get_due (::vr::Ical().icalcomponent_get_due)
#define icalcomponent_get_first_component (::vr::Ical().icalcomponent_get_first_component)
#define icalcomponent_get_first_property (::vr::Ical().icalcomponent_get_first_property)
#define icalcomponent_get_next_component (::vr::Ical().icalcomponent_get_next_component)
#define icalcomponent_get_next_property (::vr::Ical().icalcomponent_get_next_property)
#define icalcomponent_get_status (::vr::Ical().icalcomponent_get_status)
#define icalcomponent_get_summary (::vr::Ical().icalcomponent_get_summary)
#define icalcomponent_get_uid (::vr::Ical().icalcomponent_get_uid)
#define icalcomponent_isa (::vr::Ical().icalcomponent_isa)
#define icalcomponent_merge_component (::vr::Ical().icalcomponent_merge_component)
#define icalcomponent_new (::vr::Ical().icalcomponent_new)
#define icalcomponent_remove_component (::vr::Ical().icalcomponent_remove_component)
#define icalcomponent_remove_property (::vr::Ical().icalcomponent_remove_property)
#define icalcomponent_set_uid (::vr::Ical().icalcomponent_set_uid)
#define icaldurationtype_as_int (::vr::Ical().icaldurationtype_as_int)
#define icaldurationtype_from_int (::vr::Ical().icaldurationtype_from_int)
#define icalerror_set_errors_are_fatal (::vr::Ical().icalerror_set_errors_are_fatal)
#define icalmemory_free_buffer (::vr::Ical().icalmemory_free_buffer)
#define icalparameter_new_value (::vr::Ical().icalparameter_new_value)
#define icalparser_parse_string (::vr::Ical().icalparser_parse_string)
#define icalperiodtype_null_period (::vr::Ical().icalperiodtype_null_period)
#define icalproperty_add_parameter (::vr::Ical().icalproperty_add_parameter)
#define icalproperty_free (::vr::Ical().icalproperty_free)
#define icalproperty_get_categories (::vr::Ical().icalproperty_get_categories)
#define icalproperty_get_dtstamp (::vr::Ical().icalproperty_get_dtstamp)
#define icalproperty_get_lastmodified (::vr::Ical().icalproperty_get_lastmodified)
#define icalproperty_get_percentcomplete (::vr::Ical().icalproperty_get_percentcomplete)
#define icalproperty_get_priority (::vr::Ical().icalproperty_get_priority)
#define icalproperty_get_rrule (::vr::Ical().icalproperty_get_rrule)
#define icalproperty_get_trigger (::vr::Ical().icalproperty_get_trigger)
#define icalproperty_get_value_as_string (::vr::Ical().icalproperty_get_value_as_string)
#define icalproperty_get_x (::vr::Ical().icalproperty_get_x)
#define icalproperty_get_x_name (::vr::Ical().icalproperty_get_x_name)
#define icalproperty_get_xlicerror (::vr::Ical().icalproperty_get_xlicerror)
#define icalproperty_new_action (::vr::Ical().icalproperty_new_action)
#define icalproperty_new_calscale (::vr::Ical().icalproperty_new_calscale)
#define icalproperty_new_categories (::vr::Ical().icalproperty_new_categories)
#define icalproperty_new_completed (::vr::Ical().icalproperty_new_completed)
#define icalproperty_new_description (::vr::Ical().icalproperty_new_description)
#define icalproperty_new_dtend (::vr::Ical().icalproperty_new_dtend)
#define icalproperty_new_dtstamp (::vr::Ical().icalproperty_new_dtstamp)
#define icalproperty_new_dtstart (::vr::Ical().icalproperty_new_dtstart)
#define icalproperty_new_due (::vr::Ical().icalproperty_new_due)
#define icalproperty_new_from_string (::vr::Ical().icalproperty_new_from_string)
#define icalproperty_new_percentcomplete (::vr::Ical().icalproperty_new_percentcomplete)
#define icalproperty_new_priority (::vr::Ical().icalproperty_new_priority)
#define icalproperty_new_prodid (::vr::Ical().icalproperty_new_prodid)
#define icalproperty_new_rdate (::vr::Ical().icalproperty_new_rdate)
#define icalproperty_new_status (::vr::Ical().icalproperty_new_status)
#define icalproperty_new_summary (::vr::Ical().icalproperty_new_summary)
#define icalproperty_new_transp (::vr::Ical().icalproperty_new_transp)
#define icalproperty_new_trigger (::vr::Ical().icalproperty_new_trigger)
#define icalproperty_new_uid (::vr::Ical().icalproperty_new_uid)
#define icalproperty_new_version (::vr::Ical().icalproperty_new_version)
#define icalproperty_new_x (::vr::Ical().icalproperty_new_x)
#define icalproperty_set_x_name (::vr::Ical().icalproperty_set_x_name)
#define icalrecur_freq_to_string (::vr::Ical().icalrecur_freq_to_string)
#define icalrecurrencetype_month_month (::vr::Ical().icalrecurrencetype_month_month)
#define icaltime_add (::vr::Ical().icaltime_add)
#define icaltime_as_ical_string (::vr::Ical().icaltime_as_ical_string)
#define icaltime_as_timet_with_zone (::vr::Ical().icaltime_as_timet_with_zone)
#define icaltime_from_string (::vr::Ical().icaltime_from_string)
#define icaltime_from_timet_with_zone (::vr::Ical().icaltime_from_timet_with_zone)
#define icaltime_is_null_time (::vr::Ical().icaltime_is_null_time)
#define icaltime_is_utc (::vr::Ical().icaltime_is_utc)
#define icaltime_is_valid_time (::vr::Ical().icaltime_is_valid_time)
#define icaltime_null_date (::vr::Ical().icaltime_null_date)
#define icaltime_null_time (::vr::Ical().icaltime_null_time)
#define icaltime_set_timezone (::vr::Ical().icaltime_set_timezone)
#define icaltimezone_get_utc_timezone (::vr::Ical().icaltimezone_get_utc_timezone)
#endif
