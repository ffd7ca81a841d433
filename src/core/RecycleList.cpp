/*
 * Joins paths into one string with embedded zeros, whose length counts them.
 */
#include "RecycleList.h"

#include "Utf.h"

std::u16string ToShellPathList(const std::vector<std::string>& paths) {
    std::u16string list;
    for (const std::string& path : paths) {
        list += Utf16FromUtf8(path);
        list += u'\0';
    }
    list += u'\0';
    // Without a path's own zero, an empty list needs a second one here.
    if (paths.empty()) list += u'\0';
    return list;
}
