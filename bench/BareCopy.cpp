// The yardstick for Tailswap's copy: a program that only calls CopyFileA.
//   BareCopy.exe SOURCE TARGET
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    return CopyFileA(argv[1], argv[2], FALSE) ? 0 : 1;
}
