#pragma once
// The Recycle Bin as the shell shows it: its items, where each came from, and bringing one back
// the way Explorer does (the item's "Restore" command), never by touching the bin's own files.
//
// What each system answers, and so what an item can promise:
// - Windows answers the item's properties (IShellFolder2::GetDetailsEx): its original folder,
//   its deletion time and its exact size.
// - Wine's shell32 (8.0) answers none of them; it answers only the texts of Explorer's columns
//   (GetDetailsOf): the original folder, the deletion time to the minute in local time, and the
//   size in whole kilobytes. Both systems answer those, so they stand in where the properties are
//   missing, and an item says how much they leave open: a deletion time is a span, a size may be
//   a range. Under Wine the trash itself keeps the time to the second.
// - The original name is Explorer's name of the item, which on Windows may hide a known
//   extension: the item's parsing name (the bin's own file, of the same extension) gives it back.
//   Under Wine both are the original name.
// - Restoring is the item's own command on both. Under Wine it is a plain move onto the original
//   path that answers success whether the move worked or not, and asks the user before it would
//   overwrite (then fails anyway). Restore therefore looks before and after and never takes the
//   shell's answer as the outcome.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UndoBatch.h"
#include "Win.h"

struct RecycledItem {
    // Where the item was deleted from: a full path, in the shell's spelling (the drive Wine
    // finds for a Unix path may differ from the one the file was deleted under).
    std::string originalPath;
    // The deletion time as FILETIME ticks (100 ns, UTC): the deletion happened at a moment in
    // [deletedAt, deletedAt + deletedWithin]. deletedWithin is 0 where the shell gives the
    // moment itself, a minute less a tick where it gives only the column's text. Both are 0
    // where the shell tells no time it can read: then no batch's time holds the item.
    std::uint64_t deletedAt = 0;
    std::uint64_t deletedWithin = 0;
    // Where the shell told the time in local time (Wine), that time as ticks: read in the zone
    // of now, deletedAt is off by any change of zone or daylight saving since the deletion.
    bool localTime = false;
    std::uint64_t deletedLocal = 0;
    // The size in bytes: exact where sizeExact, else the largest size the column's text
    // (sizeText, in whole kilobytes) allows; MayHaveSize tells which sizes it allows.
    std::uint64_t size = 0;
    bool sizeExact = false;
    std::string sizeText;
    // Everything the shell describes the item by (its properties and columns): Restore finds
    // the item by it again, so it must come from ItemsDeletedFrom. Two items the shell describes
    // alike (Wine: deleted from one path within one minute, with sizes of the same kilobytes)
    // share it, and neither is restored, unless one of them was listed alone.
    std::string description;
    // No other item was described alike when this one was listed, and its item ID of that
    // listing, as the shell gave it: it names the item itself (the bin's own file of it, on
    // Windows and under Wine), which no item deleted later can take while this one is there.
    bool listedAlone = false;
    std::vector<unsigned char> listedId;

    // Whether the item may have been deleted at some moment in [from, to] (FILETIME ticks).
    bool MayBeDeletedWithin(std::uint64_t from, std::uint64_t to) const;
    // Whether what the shell tells of the item's size allows `bytes`.
    bool MayHaveSize(std::uint64_t bytes) const;
};

// The Recycle Bin folder of the shell; COM must be initialised on the calling thread.
class RecycleBin {
public:
    explicit RecycleBin(HWND owner) : owner_(owner) {}
    RecycleBin(const RecycleBin&) = delete;
    RecycleBin& operator=(const RecycleBin&) = delete;

    // Every item the Recycle Bin holds now whose original path is `originalPath`, in the order
    // the shell lists them: spelt alike as the file system compares names (after
    // GetFullPathName), or the same name in the same folder reached by another spelling (the
    // folder's volume and file index). Empty where there is none or the bin cannot be read.
    // Each call lists the whole bin once (under Wine 0.1 to 0.2 ms an item: it reads each
    // one's record in the trash).
    std::vector<RecycledItem> ItemsDeletedFrom(const std::string& originalPath) const;

    // Brings `item` back to its original path through its "Restore" command, only if the item
    // is still in the bin, alone in being described so (or was alone when listed: then by its
    // ID of that listing), may have `expectedSize` bytes and that path is free just before;
    // afterwards a file must stand there with exactly `expectedSize` bytes. Each call lists the
    // whole bin once, to find the item as it is now. Where items came in beside it described
    // alike, the caller must tell by the file that comes back whether it is the one it wanted.
    RestoreOutcome Restore(const RecycledItem& item, std::uint64_t expectedSize) const;

    // One listing for a whole undo: every item deleted from one of `folders` (full paths, as
    // ItemsDeletedFrom compares them), with only what a choice among them needs (original path,
    // deletion time, size) and its ID of this listing; no description.
    std::vector<RecycledItem> ItemsDeletedFromFolders(const std::vector<std::string>& folders) const;
    // Brings back an item of that listing by its ID, asking the bin nothing more: only where its
    // original path is free just before, and a file of exactly `expectedSize` bytes must stand
    // there afterwards. A part of the file left there by a volume too full for it is removed
    // again (the name was free just before, so the part is the restore's own).
    RestoreOutcome RestoreListed(const RecycledItem& item, std::optional<std::uint64_t> expectedSize) const;

private:
    RestoreOutcome RemovePart(const std::wstring& path, const RecycledItem& restored, std::uint64_t expectedSize) const;

    HWND owner_;
};
