#pragma once
#include <map>
#include <string>
#include <vector>

#include "Com.h"
#include "RecycleBin.h"
#include "UndoBatch.h"
#include "WinFileSystem.h"

// The undo's side of the file system: what stands under a name, and the Recycle Bin through the
// shell's own Recycle Bin folder, as Explorer lists and restores it, listed once per undo.
class WinUndoFiles : public UndoFiles {
public:
    // A recycle's own questions (a file too large for the Recycle Bin) belong to `owner`.
    explicit WinUndoFiles(HWND owner);
    WinUndoFiles(const WinUndoFiles&) = delete;
    WinUndoFiles& operator=(const WinUndoFiles&) = delete;

    PathState Look(const std::string& path) override;
    bool OpenBin(const std::vector<std::string>& folders, int localOffsetMinutes) override;
    std::vector<BinItem> ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) override;
    RestoreOutcome Restore(const BinItem& item, std::optional<std::uint64_t> size) override;
    // Asks nothing, shows no progress (where the Recycle Bin refuses the file after all, the shell
    // asks before it would delete it for good), and says false unless the file left its name and
    // the Recycle Bin holds it.
    bool Recycle(const std::string& path) override;

    // Now, as the Recycle Bin keeps deletion times, and the zone's offset from UTC now.
    static std::uint64_t Now();
    static int LocalOffsetMinutes();

private:
    // Whether the Recycle Bin of the volume holding the full path `full` answers: asked once per
    // volume and undo.
    bool BinAnswers(const std::wstring& full);
    // Where a file stands, as one key for every spelling of its folder.
    std::string PlaceOf(const std::string& path);

    // The Recycle Bin folder is a COM object.
    ComInit com_;
    HWND owner_;
    WinFileSystem files_;
    RecycleBin bin_;
    std::map<std::wstring, bool> bins_;
    std::map<std::wstring, std::string> folderKeys_;
    // The one listing, by BinItem::token, and its items by PlaceOf their original path.
    std::vector<RecycledItem> listed_;
    std::multimap<std::string, std::size_t> byPlace_;
};
