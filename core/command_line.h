// The command-line word getter and the start-up switches (portable).
#pragma once
#include <cstdint>

// The working copy of the line and every word hold at most this many
// characters; a longer line is cut there before it is split.
constexpr uint32_t kCommandWordChars = 191;
constexpr uint32_t kCommandWordSize = kCommandWordChars + 1;

enum CommandWordResult : uint32_t {
    WordFound = 1,       // the word exists and is not empty
    WordMissing = 2,     // fewer than n + 1 words; word set empty
    WordUnbalanced = 3,  // odd number of double quotes; word untouched
    WordEmpty = 4,       // the word exists but is empty; word set empty
};

// Word n of line (0 is the program's path). Words are separated by spaces or
// tabs; spaces inside double quotes belong to the word, and the quotes
// themselves are dropped. The word is cut to size - 1 characters (size >= 1)
// and to kCommandWordChars.
uint32_t CommandLineWord(const char* line, uint32_t n, char* word, uint32_t size);

struct StartSwitches {
    bool Quiet = false;    // "/q": no list window at start
    bool RunOnce = false;  // "/r": end when idle
    bool Silent = false;   // "/s": no tray icon after the start-up delay
};

// Words 1, 2, ... up to the first that is missing, empty or unbalanced; each
// counts by its last two characters, lower-cased ("x/Q" is "/q").
StartSwitches ReadSwitches(const char* line);

// "/export FILE", "/import FILE" and "/add TEXT": the first word that is one
// of them (in any case), and the word after it, read from the whole line with
// the word getter's rules. An empty Path when FILE is missing. For "/add" the
// Path is the Quick Alarm line: every word after it, one space between
// each, quoted or not ("/add \"in 10 min Tea\"" or "/add in 10 min Tea").
constexpr uint32_t kFileSwitchPathSize = 260;
enum FileSwitchKind : uint32_t { FileSwitchNone, FileSwitchExport, FileSwitchImport, FileSwitchAdd };
struct FileSwitch {
    FileSwitchKind Kind = FileSwitchNone;
    char Path[kFileSwitchPathSize] = {};
    bool TooLong = false;  // FILE has more characters than Path holds: Path is empty, never cut
};
FileSwitch ReadFileSwitch(const char* line);
