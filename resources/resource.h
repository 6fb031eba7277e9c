#pragma once
// Identifiers shared by the resource script and the code.

#define IDD_ABOUT 100
#define IDD_MAIN 101
#define IDD_EXPORT 102
#define IDI_APP 103
#define IDM_ABOUT 100
#define IDM_OPEN_FOLDER 110
#define IDM_VERIFY 111
#define IDM_VERIFY_DAT 112

#define IDC_BROWSE 5
#define IDC_REPAIR 6
#define IDC_EXIT 7
#define IDC_ABOUT 8
#define IDC_EXPORT 9
#define IDC_REPORT 1004
#define IDC_TITLES 1005
#define IDC_NOTE 1009
#define IDC_INSTRUCTIONS 1010
#define IDC_ABOUT_OK 1010
#define IDC_ABOUT_TEXT 1011
#define IDC_STATUS 1012
#define IDC_PROGRESS 1013
#define IDC_EXPORT_DEVICE 1014
#define IDC_EXPORT_FOLDER 1015
#define IDC_EXPORT_RULE 1016
#define IDC_EXPORT_BROWSE 1017
#define IDC_EXPORT_NOTE 1018

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
