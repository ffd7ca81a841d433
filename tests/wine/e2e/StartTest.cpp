// What a start loads before its window shows, every start pays for. The shell's DLLs are loaded
// at the first call of one of their functions, and a start without files makes none: not before
// its window shows, nor once its start has completed and it waits for the user.
#include "WineTest.h"

#include <psapi.h>

#include <algorithm>
#include <cwctype>

namespace {

// The DLLs loaded in the process `id`, lower case; a 32-bit process's own ones included.
std::vector<std::wstring> ModulesOf(DWORD id) {
    std::vector<std::wstring> names;
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    HMODULE modules[1024];
    DWORD needed = 0;
    if (!process || !EnumProcessModulesEx(process, modules, sizeof(modules), &needed, LIST_MODULES_ALL)) {
        ADD_FAILURE() << "no list of the modules of process " << id << " (error " << GetLastError() << ")";
        if (process) CloseHandle(process);
        return names;
    }
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < 1024; ++i) {
        wchar_t name[MAX_PATH] = L"";
        GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
        std::wstring lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return std::towlower(c); });
        names.push_back(lower);
    }
    CloseHandle(process);
    return names;
}

bool Loaded(const std::vector<std::wstring>& modules, const wchar_t* name) {
    return std::find(modules.begin(), modules.end(), name) != modules.end();
}

// Once the start has completed, the window holds its busy animation.
bool StartCompleted(HWND window) {
    for (const wt::Child& c : wt::ChildrenOf(window)) {
        if (c.cls == "SysAnimate32") return true;
    }
    return false;
}

class Start : public wt::ProgramFolderTest {};

TEST_F(Start, AStartWithoutFilesLoadsNoShellDll) {
    // ole32 is left out: Wine's input method loads it with the first window of every program.
    // oleacc waits for a screen reader's first request.
    const wchar_t* const notLoaded[] = {L"shell32.dll", L"shlwapi.dll", L"oleaut32.dll", L"oleacc.dll"};
    wt::Process program(exe, {}, dir);
    const HWND window = program.WaitMainWindow(30000);
    ASSERT_NE(window, nullptr) << "no main window";
    const std::vector<std::wstring> shown = ModulesOf(program.Id());
    // The list is the program's own: without its window's DLLs it would prove nothing.
    EXPECT_TRUE(Loaded(shown, L"tailswap.exe"));
    EXPECT_TRUE(Loaded(shown, L"comctl32.dll"));
    for (const wchar_t* dll : notLoaded) EXPECT_FALSE(Loaded(shown, dll)) << wt::U8(dll) << " when the window showed";

    for (int waited = 0; !StartCompleted(window) && waited < 30000; waited += 50) Sleep(50);
    ASSERT_TRUE(StartCompleted(window)) << "the start did not complete";
    const std::vector<std::wstring> waiting = ModulesOf(program.Id());
    for (const wchar_t* dll : notLoaded) EXPECT_FALSE(Loaded(waiting, dll)) << wt::U8(dll) << " once the start completed";
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitExit(30000), 0);
}

}  // namespace
