#pragma once
// Resource ids shared by the resource script and the code.
#define IDI_TAILSWAP 1
#define IDS_CREDIT 101
#define IDS_WEB_ADDRESS 102
#define IDS_MAIL_ADDRESS 103

// The user's texts, one string table per language (Tailswap.rc); every id from IDS_FIRST_TEXT
// to IDS_LAST_TEXT is defined in each. "%1", "%2" mark where a value goes.
#define IDS_FIRST_TEXT 198
/* What a screen reader calls a link's click; in the block of the texts after it, where a block of
   its own would cost the release more than its bytes */
#define IDS_LINK_ACTION 198
/* A later start's word, before any window: %1 how many files the running instance did not take */
#define IDS_HANDOVER_NO_ANSWER 199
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
#define IDS_HANDOVER_REFUSED 228 /* %1 how many files the later start named */
#define IDS_MENU_UNDO 229
#define IDS_UNDO_CONFIRM 230 /* %1 files to take back */
#define IDS_UNDO_SUMMARY 231 /* %1 files of the batch, %2 of them taken back */
#define IDS_UNDO_CUT_SHORT 232
#define IDS_LINK_FAILED 233 /* %1 the address */
#define IDS_STOP_CONFIRM 234
#define IDS_RUN_COUNT 235 /* %1 the file in work's place in the run, %2 the run's files */
#define IDS_LAST_TEXT 235

/* Why a file was left, in the order of the engine's reasons: a range of their own, so that a new
   reason takes the next number here and the texts above keep theirs. */
#define IDS_FIRST_REASON 300
#define IDS_SKIP_MISSING 300
#define IDS_SKIP_FOLDER 301
#define IDS_SKIP_EXTENSION_REFUSED 302
#define IDS_SKIP_NAME_NOT_EXACT 303
#define IDS_SKIP_SAME_FILE 304
#define IDS_SKIP_SAMENESS_UNKNOWN 305
#define IDS_SKIP_OWN_FILE 306
#define IDS_SKIP_TARGET_READ_ONLY 307
#define IDS_SKIP_IN_USE 308
#define IDS_SKIP_COPY_FAILED 309
#define IDS_SKIP_TEMPORARY_LEFT 310 /* %1 the temporary file left in the folder */
#define IDS_SKIP_NOT_RECYCLED 311
#define IDS_SKIP_TARGET_IS_SOURCE 312
#define IDS_SKIP_OLDER_TARGET_KEPT 313
#define IDS_SKIP_EARLIER_COPY 314
#define IDS_SKIP_REPLACED 315
#define IDS_SKIP_NAME_TOO_LONG 316
#define IDS_SKIP_STOPPED 317
#define IDS_LAST_REASON 317

/* Why a file was not, or not wholly, taken back, in the order of the undo's reasons: a range of
   their own, as the engine's. */
#define IDS_FIRST_UNDO_REASON 400
#define IDS_UNDO_COPY_CHANGED 400
#define IDS_UNDO_SOURCE_NOT_IN_BIN 401
#define IDS_UNDO_NAME_TAKEN 402
#define IDS_UNDO_UNREACHABLE 403
#define IDS_UNDO_RESTORE_FAILED 404
#define IDS_UNDO_COPY_NOT_RECYCLED 405
#define IDS_UNDO_OLDER_NOT_RESTORED 406
#define IDS_UNDO_FOLDER_MISSING 407
#define IDS_UNDO_NOT_A_COPY 408
#define IDS_UNDO_NOT_MADE_BY_BATCH 409
#define IDS_UNDO_COPY_STAYS 410
#define IDS_UNDO_BIN_UNREACHABLE 411
#define IDS_UNDO_VOLUME_FULL 412
#define IDS_UNDO_UNFINISHED 413
#define IDS_LAST_UNDO_REASON 413
