// Every resource, control, command and menu id of the program, shared by the
// .rc files and the code. Control ids are per dialog and repeat across
// dialogs; the prefixes say which dialog an id belongs to.
#pragma once

// Icons and bitmaps
// Icons: 16, 20, 24, 32, 48 and 256 pixels each, 32-bit with alpha
#define IDI_STOPWATCH        500   // the program's icon
#define IDI_STOPWATCH_SMALL  501   // tray and small icon
#define IDI_HOURGLASS        502   // message box
#define IDB_TOOL_FIRST       100   // toolbar images 100..112, image k = bitmap 100 + k
#define IDB_TOOL_LAST        112
#define IDB_TOOL_STRIP_24    124   // the same thirteen at 24 x 24, side by side
#define IDB_TOOL_STRIP_32    132   // and at 32 x 32

// Dialog templates ("MiniDialog" is named, not numbered)
#define IDD_ALARM_DETAILS    1002
#define IDD_MESSAGE_BOX      1005
#define IDD_ALARM_NOTICE     1006
#define IDD_OPTIONS          1021
#define IDD_INPUT_BOX        1030
#define IDD_QUICK_ALARM      1040

// Message box (1005)
#define IDC_MB_LINE          600
#define IDC_MB_TEXT1         850
#define IDC_MB_TEXT2         851
#define IDC_MB_TEXT3         852
#define IDC_MB_TEXT4         853

// Alarm notice (1006)
#define IDC_AN_TEXT          851
#define IDC_AN_WARNING       852
#define IDC_AN_REPEAT        854   // the notice's line of the repeat in words
#define IDC_AN_POSTPONE      1000
#define IDC_AN_SNOOZE        730
#define IDC_AN_AFTER         700

// Alarm editor (1002); toolbar commands are shared with the list window
#define IDC_AD_TIME          1006
#define IDC_AD_DATE          1007
#define IDC_AD_ACTION        793
#define IDC_AD_TEXT          798
#define IDC_AD_FILE_LABEL    800
#define IDC_AD_FILE          795
#define IDC_AD_PARAMETERS    796
#define IDC_AD_CHANGE        723
#define IDC_AD_REPEAT_MODE   1002
#define IDC_AD_COUNT         1008
#define IDC_AD_UNIT          1005
#define IDC_AD_ALL           728
#define IDC_AD_WORK          729
#define IDC_AD_NONE          730
#define IDC_AD_SUN           731
#define IDC_AD_MON           732
#define IDC_AD_TUE           733
#define IDC_AD_WED           734
#define IDC_AD_THU           735
#define IDC_AD_FRI           736
#define IDC_AD_SAT           737
#define IDC_AD_CUTOFF_GROUP  750
#define IDC_AD_USE           740
#define IDC_AD_CUTOFF        1009
#define IDC_AD_CUTOFF_LABEL  751   // hidden: names 1009 for a screen reader
#define IDC_AD_CUTOFF_UNIT   752   // "min" or "sec" beside 1009
#define IDC_AD_REPEAT_SOUND  738
#define IDC_AD_SUBTLE        739
#define IDC_AD_CASUAL        741
#define IDC_AD_ORDINAL       742   // "Week Day of Month": first .. fourth, last
#define IDC_AD_DAYS_BEFORE   743   // "Last Day of Month": days before the last day
#define IDC_AD_DAYS_BEFORE_LABEL 744
#define IDC_AD_ICON          745
#define IDC_STATUS_BAR       60

#define IDT_SAVE_CLOSE       1
#define IDT_CANCEL_CLOSE     2
#define IDT_ON_OFF           3
#define IDT_ADD              4
#define IDT_COPY             5
#define IDT_DELETE           6
#define IDT_TEST             7
#define IDT_PREVIOUS         8
#define IDT_NEXT             9
#define IDT_GOTO             10
#define IDT_SEARCH           11
#define IDT_HELP             12

// Options (1021)
#define IDC_OP_NORMAL        1001
#define IDC_OP_INSTANT       1002
#define IDC_OP_TRAY_TIP      1004
#define IDC_OP_PAUSE         731
#define IDC_OP_SNOOZE        730
#define IDC_OP_FORCE         1019
#define IDC_OP_AUTO_START    701
#define IDC_OP_WAKE          702
#define IDC_OP_QUICK_LABEL   703
#define IDC_OP_QUICK_KEY     704
#define IDC_OP_QUICK_IN_USE  705

// Input box (1030)
#define IDC_IB_PREVIOUS      1025
#define IDC_IB_NEXT          1026
#define IDC_IB_EDIT          1001
#define IDC_IB_LABEL         1021

// Quick Alarm (1040)
#define IDC_QA_LABEL         1001
#define IDC_QA_LINE          1002
#define IDC_QA_PREVIEW       1003

// Next-alarms list window
#define IDC_LW_LIST          0
#define IDC_LW_STATUS        60
#define IDT_LW_CLOCK         101

// Tray menu commands
#define IDM_INFO             2000
#define IDM_HELP             2001
#define IDM_EXIT             2002
#define IDM_NEXT_ALARMS      2003
#define IDM_ON_OFF           2005
#define IDM_PAUSE            2007
#define IDM_OPTIONS          2008
#define IDM_TEST             2009
#define IDM_STATUS           2010
#define IDM_ADD              2012
#define IDM_EXPORT           2014
#define IDM_IMPORT           2015
#define IDM_QUICK            2016
#define IDM_INSTANT_FIRST    2020  // 2020 + preset index, up to 2027
#define IDM_INSTANT_LAST     2027
