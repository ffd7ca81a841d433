#pragma once
// Resource ids shared by the resource script and the code.
#define IDI_TAILSWAP 1
#define IDS_CREDIT 101
#define IDS_WEB_ADDRESS 102
#define IDS_MAIL_ADDRESS 103

// The user's texts, one string table per language (Tailswap.rc); every id from IDS_FIRST_TEXT
// to IDS_LAST_TEXT is defined in each. "%1", "%2" mark where a value goes.
#define IDS_FIRST_TEXT 200
#define IDS_MAIN_CAPTION 200
#define IDS_EXCEPTION_TITLE 201
#define IDS_DESCRIPTION 202
#define IDS_CLOSE 203
#define IDS_MENU_EXTENSION 204
#define IDS_MENU_EDIT_EXTENSIONS 205
#define IDS_MENU_SLOT 206 /* %1 the slot's number, %2 its extension */
#define IDS_MENU_METHOD 207
#define IDS_MENU_REPLACE 208
#define IDS_MENU_COPY 209
#define IDS_MENU_OTHER 210
#define IDS_MENU_DESKTOP_SHORTCUT 211
#define IDS_MENU_SEND_TO 212
#define IDS_SHORTCUT_NAME 213
#define IDS_SETTINGS_WRITE_ERROR 214 /* %1 the settings file */
#define IDS_SLOTS_CAPTION 215
#define IDS_SLOT_LABEL1 216
#define IDS_SLOT_LABEL2 217
#define IDS_SLOT_LABEL3 218
#define IDS_SLOT_LABEL4 219
#define IDS_SLOT_LABEL5 220
#define IDS_SLOTS_OK 221
#define IDS_SLOTS_CANCEL 222
#define IDS_FORBIDDEN_CHAR 223
#define IDS_FORBIDDEN_CHAR_CAPTION 224
#define IDS_LAST_TEXT 224
