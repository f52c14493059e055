// Calendar fields to and from the system's SYSTEMTIME (Win32 code only): the
// clock seam and the editor's date and time pickers share these.
#pragma once
#include <windows.h>

#include "platform/calendar.h"

inline SYSTEMTIME ToSystemTime(const CalendarTime& c) {
    SYSTEMTIME st{};
    st.wYear = c.Year;
    st.wMonth = c.Month;
    st.wDayOfWeek = c.DayOfWeek;
    st.wDay = c.Day;
    st.wHour = c.Hour;
    st.wMinute = c.Minute;
    st.wSecond = c.Second;
    st.wMilliseconds = c.Milliseconds;
    return st;
}

inline CalendarTime FromSystemTime(const SYSTEMTIME& st) {
    CalendarTime c;
    c.Year = st.wYear;
    c.Month = st.wMonth;
    c.DayOfWeek = st.wDayOfWeek;
    c.Day = st.wDay;
    c.Hour = st.wHour;
    c.Minute = st.wMinute;
    c.Second = st.wSecond;
    c.Milliseconds = st.wMilliseconds;
    return c;
}
