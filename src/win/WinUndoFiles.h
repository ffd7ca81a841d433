#pragma once
#include <string>
#include <vector>

#include "Com.h"
#include "RecycleBin.h"
#include "UndoPlan.h"
#include "WinFileSystem.h"

// The undo's side of the file system: what stands under a name, and the Recycle Bin through the
// shell's own Recycle Bin folder, as Explorer lists and restores it.
class WinUndoFiles : public UndoFiles {
public:
    // A recycle's own questions (a file too large for the Recycle Bin) belong to `owner`.
    explicit WinUndoFiles(HWND owner);
    WinUndoFiles(const WinUndoFiles&) = delete;
    WinUndoFiles& operator=(const WinUndoFiles&) = delete;

    PathState Look(const std::string& path) override { return Look(path, true); }
    // Without the identity, which under Wine costs several calls to the wineserver.
    PathState LookWithoutIdentity(const std::string& path) { return Look(path, false); }
    std::vector<BinItem> ItemsDeletedFrom(const std::string& path, std::optional<std::uint64_t> size) override;
    RestoreOutcome Restore(const BinItem& item, std::optional<std::uint64_t> size) override;
    // Asks nothing, shows no progress (where the Recycle Bin refuses the file after all, the shell
    // asks before it would delete it for good), and says false unless the file left its name and
    // the Recycle Bin holds it.
    bool Recycle(const std::string& path) override;

    // Now, as the Recycle Bin keeps deletion times.
    static std::uint64_t Now();

private:
    PathState Look(const std::string& path, bool identity);

    // The Recycle Bin folder is a COM object.
    ComInit com_;
    HWND owner_;
    WinFileSystem files_;
    RecycleBin bin_;
    // Every item listed during this undo, by BinItem::token.
    std::vector<RecycledItem> listed_;
};
