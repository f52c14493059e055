// The positioned-file seam and its fault hooks, on the platform at hand.
#include <gtest/gtest.h>

#include <cstring>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/file.h"
#include "store_test_files.h"

using namespace storetest;

namespace {

TEST(PlatformFile, ReadsAndWritesAtOffsets) {
    ScratchFile path("seam");
    platform::File f;
    ASSERT_TRUE(f.Open(path.c_str(), platform::FileMode::CreateReplace));
    EXPECT_EQ(f.WriteAt(0, "abcdef", 6), 6u);
    EXPECT_EQ(f.WriteAt(10, "XY", 2), 2u);  // past the end: the gap reads as zeros
    EXPECT_EQ(f.Size(), 12u);
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(f.ReadAt(4, buffer, 16), 8u);  // a read past the end transfers fewer
    EXPECT_EQ(std::memcmp(buffer, "ef\0\0\0\0XY", 8), 0);
    EXPECT_TRUE(f.SetEnd(3));
    EXPECT_EQ(f.Size(), 3u);
    EXPECT_EQ(f.ReadAt(5, buffer, 4), 0u);
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.ReadAt(0, buffer, 1), 0u);

    EXPECT_TRUE(platform::FileExists(path.c_str()));
    ASSERT_TRUE(f.Open(path.c_str(), platform::FileMode::ReadOnlyExclusive));
    EXPECT_EQ(f.ReadAt(0, buffer, 3), 3u);
    EXPECT_EQ(std::memcmp(buffer, "abc", 3), 0);
    f.Close();
    EXPECT_TRUE(platform::DeleteFileAt(path.c_str()));
    EXPECT_FALSE(platform::FileExists(path.c_str()));
    EXPECT_FALSE(f.Open(path.c_str(), platform::FileMode::ReadWriteShareRead));
}

// Identity, not names: another spelling of a file is that file.
TEST(PlatformFile, SameFileByIdentity) {
    ScratchFile a("identity_a"), b("identity_b");
    WriteBytes(a.path, Bytes{1});
    WriteBytes(b.path, Bytes{1});
    const size_t cut = a.path.find_last_of("/\\");
    const std::string again = a.path.substr(0, cut + 1) + "." + a.path.substr(cut);
    EXPECT_TRUE(platform::SameFile(a.c_str(), again.c_str())) << again;
    EXPECT_FALSE(platform::SameFile(a.c_str(), b.c_str()));
    EXPECT_FALSE(platform::SameFile(a.c_str(), (a.path + ".missing").c_str()));
}

TEST(PlatformFile, FaultsCountEveryCall) {
    ScratchFile path("faults");
    platform::File f;
    ASSERT_TRUE(f.Open(path.c_str(), platform::FileMode::CreateReplace));
    platform::ResetFaults();
    platform::Faults().failWrite = 2;
    EXPECT_EQ(f.WriteAt(0, "aa", 2), 2u);
    EXPECT_EQ(f.WriteAt(2, "bb", 2), 0u);  // the second write fails
    EXPECT_EQ(f.WriteAt(2, "cc", 2), 2u);
    platform::ResetFaults();
    platform::Faults().crashAfterWrite = 1;
    EXPECT_EQ(f.WriteAt(0, "dd", 2), 2u);
    EXPECT_EQ(f.WriteAt(0, "ee", 2), 2u);  // pretends, reaches nothing
    EXPECT_TRUE(f.SetEnd(1));              // so does cutting
    EXPECT_EQ(platform::Faults().writes, 3u);
    platform::ResetFaults();
    platform::Faults().failRead = 1;
    char buffer[4] = {};
    EXPECT_EQ(f.ReadAt(0, buffer, 4), 0u);
    EXPECT_EQ(f.ReadAt(0, buffer, 4), 4u);
    EXPECT_EQ(std::memcmp(buffer, "ddcc", 4), 0);
    EXPECT_EQ(platform::Faults().reads, 2u);
    platform::ResetFaults();
}

TEST(PlatformFile, MoveOverReplacesTheTargetInOneStep) {
    ScratchFile from("from"), to("to");
    WriteBytes(to.path, {'o', 'l', 'd'});
    platform::File f;
    ASSERT_TRUE(f.Open(from.c_str(), platform::FileMode::CreateReplace));
    EXPECT_EQ(f.WriteAt(0, "new!", 4), 4u);
    EXPECT_TRUE(f.Flush());
    f.Close();

    // A move is a write to the fault hooks: it can fail, or never happen.
    platform::ResetFaults();
    platform::Faults().failWrite = 1;
    EXPECT_FALSE(platform::MoveFileOver(from.c_str(), to.c_str()));
    EXPECT_EQ(Bytes({'o', 'l', 'd'}), ReadBytes(to.path));
    platform::ResetFaults();
    platform::Faults().crashAfterWrite = 1;
    ASSERT_TRUE(f.Open(from.c_str(), platform::FileMode::ReadWriteShareRead));
    EXPECT_EQ(f.WriteAt(0, "n", 1), 1u);  // the last write that lands
    f.Close();
    EXPECT_TRUE(platform::MoveFileOver(from.c_str(), to.c_str()));  // pretends
    EXPECT_EQ(Bytes({'o', 'l', 'd'}), ReadBytes(to.path));
    EXPECT_TRUE(platform::FileExists(from.c_str()));

    platform::ResetFaults();
    EXPECT_TRUE(platform::MoveFileOver(from.c_str(), to.c_str()));
    EXPECT_EQ(Bytes({'n', 'e', 'w', '!'}), ReadBytes(to.path));
    EXPECT_FALSE(platform::FileExists(from.c_str()));
    EXPECT_EQ(platform::Faults().writes, 1u);
    EXPECT_FALSE(platform::MoveFileOver(from.c_str(), to.c_str()));  // nothing left to move
}

// A scratch file that a replace stopped midway left behind (an export
// killed) does not outlive the next replace, whether that one succeeds or
// fails: written over and renamed, or removed when the write or the rename
// is refused.
TEST(PlatformFile, NoScratchFileOutlivesTheNextReplace) {
    ScratchFile path("whole"), scratch("whole.part");
    struct Case {
        const char* what;
        uint64_t failWrite;
    };
    for (Case c : {Case{"replaced", 0}, Case{"the write refused", 1}, Case{"the rename refused", 2}}) {
        SCOPED_TRACE(c.what);
        WriteBytes(path.path, {'o', 'l', 'd'});
        WriteBytes(scratch.path, {'h', 'a', 'l', 'f'});
        platform::ResetFaults();
        platform::Faults().failWrite = c.failWrite;
        EXPECT_EQ(c.failWrite == 0, platform::ReplaceFileWhole(path.c_str(), scratch.c_str(), "new!", 4));
        platform::ResetFaults();
        EXPECT_EQ(c.failWrite == 0 ? Bytes({'n', 'e', 'w', '!'}) : Bytes({'o', 'l', 'd'}), ReadBytes(path.path));
        EXPECT_FALSE(platform::FileExists(scratch.c_str()));
    }
#ifndef _WIN32
    // One that cannot be written over (on Windows a hidden file; here a link
    // into a folder that is not there) is removed, and the replace goes on.
    ASSERT_EQ(0, symlink("/no-such-folder-of-vokalarm/part", scratch.c_str()));
    EXPECT_TRUE(platform::ReplaceFileWhole(path.c_str(), scratch.c_str(), "new!", 4));
    EXPECT_EQ(Bytes({'n', 'e', 'w', '!'}), ReadBytes(path.path));
    struct stat st;
    EXPECT_NE(0, lstat(scratch.c_str(), &st));
#endif
}

// Every change that reaches the disk is counted and reported; reads, opens
// that change nothing and pretended writes are not.
uint64_t LastChange = 0;
void NoteChange(uint64_t change) { LastChange = change; }

TEST(PlatformFile, EveryChangeThatReachesTheDiskIsReported) {
    ScratchFile path("changes"), moved("moved");
    platform::ResetFaults();
    LastChange = 0;
    platform::Faults().afterChange = NoteChange;
    platform::File f;
    ASSERT_TRUE(f.Open(path.c_str(), platform::FileMode::CreateReplace));
    EXPECT_EQ(1u, LastChange);  // made, or emptied
    f.WriteAt(0, "abc", 3);
    EXPECT_EQ(2u, LastChange);
    char buffer[3];
    f.ReadAt(0, buffer, 3);
    f.Flush();
    f.SetEnd(1);
    EXPECT_EQ(3u, LastChange);
    f.Close();
    ASSERT_TRUE(f.Open(path.c_str(), platform::FileMode::ReadWriteShareRead));
    f.Close();
    EXPECT_EQ(3u, LastChange);
    EXPECT_TRUE(platform::MoveFileOver(path.c_str(), moved.c_str()));
    EXPECT_EQ(4u, LastChange);
    platform::Faults().crashAfterWrite = platform::Faults().writes;
    ASSERT_TRUE(f.Open(moved.c_str(), platform::FileMode::ReadWriteShareRead));
    f.WriteAt(0, "z", 1);
    f.Close();
    EXPECT_EQ(4u, LastChange);
    EXPECT_EQ(4u, platform::Faults().changes);
    platform::ResetFaults();
}

#ifdef _WIN32
TEST(PlatformFile, ShareModesKeepOthersFromWriting) {
    ScratchFile path("share");
    platform::File owner, other;
    ASSERT_TRUE(owner.Open(path.c_str(), platform::FileMode::CreateReplace));
    EXPECT_FALSE(other.Open(path.c_str(), platform::FileMode::ReadOnlyExclusive));  // unshared
    owner.Close();
    ASSERT_TRUE(owner.Open(path.c_str(), platform::FileMode::ReadWriteShareRead));
    EXPECT_FALSE(other.Open(path.c_str(), platform::FileMode::ReadWriteShareRead));
    EXPECT_TRUE(platform::FileExists(path.c_str()));  // others may still read
    owner.Close();
    EXPECT_TRUE(other.Open(path.c_str(), platform::FileMode::ReadWriteShareRead));
}
#endif

}  // namespace
