#pragma once
// Resource ids shared by the resource script and the code.
#define IDI_TAILSWAP 1
#define IDS_CREDIT 101
#define IDS_WEB_ADDRESS 102
#define IDS_MAIL_ADDRESS 103
