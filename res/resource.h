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
#define IDS_SKIPS_SUMMARY 225 /* %1 files named, %2 of them converted */
#define IDS_SKIPS_LINE 226 /* %1 a file left, %2 why */
#define IDS_SKIPS_REST 227 /* %1 how many more were left */
/* Why a file was left, in the order of the engine's reasons. */
#define IDS_SKIP_MISSING 228
#define IDS_SKIP_FOLDER 229
#define IDS_SKIP_EXTENSION_REFUSED 230
#define IDS_SKIP_NAME_NOT_EXACT 231
#define IDS_SKIP_SAME_FILE 232
#define IDS_SKIP_SAMENESS_UNKNOWN 233
#define IDS_SKIP_OWN_FILE 234
#define IDS_SKIP_TARGET_READ_ONLY 235
#define IDS_SKIP_IN_USE 236
#define IDS_SKIP_COPY_FAILED 237
#define IDS_SKIP_TEMPORARY_LEFT 238 /* %1 the temporary file left in the folder */
#define IDS_SKIP_OLDER_TARGET_KEPT 239
#define IDS_SKIP_NOT_RECYCLED 240
#define IDS_SKIP_TARGET_IS_SOURCE 241
#define IDS_SKIP_EARLIER_COPY 242
#define IDS_LAST_TEXT 242
