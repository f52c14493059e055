// The settings file dVokAlm.dat: the byte layout, the defaults, short and
// foreign files, and the reader and writer on a real file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings_file.h"
#include "core/state.h"
#include "platform/file.h"
#include "store/text.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file as the writer makes it, field by field.
Bytes FileOf(uint8_t trayTip, uint8_t pause, uint8_t silent, uint8_t snooze, uint8_t force,
             uint8_t alarmsOn, uint8_t autoStart, uint8_t runOnce, uint64_t last, uint8_t wake = 0,
             uint8_t quickKey = kQuickKeyDefault, uint8_t quickModifiers = kQuickModifiersDefault) {
    // The eight magic bytes take offsets 0 to 7 and the eight one-byte fields offsets 8 to 15:
    // trayTip at 8, pause 9, silent 10, snooze 11, force 12, alarmsOn 13, autoStart 14, runOnce
    // 15. The tests below cut files and pick out bytes by these offsets.
    Bytes b = {'V', 'O', 'K', 'A', '1', '2', '2', '0',
               trayTip, pause, silent, snooze, force, alarmsOn, autoStart, runOnce};
    // The time goes out low byte first at offsets 16 to 23, whatever the machine's own byte order:
    // 0x0102030405060708 puts 08 at 16 and 01 at 23.
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(last >> (8 * i)));
    // Offsets 24, 25 and 26, which bring the whole to 27 bytes.
    b.push_back(wake);
    b.push_back(quickKey);
    b.push_back(quickModifiers);
    return b;
}

// Filled with values no file gives, to see which fields a decode touches.
SettingsRecord Marked() {
    // WakeForAlarms and the two quick key fields are not marked: they keep what a new record
    // holds, so 77 can prove nothing about them.
    SettingsRecord s;
    s.TrayTip = s.PauseTime = s.SilentRun = s.SnoozeTime = 77;
    s.Force = s.AlarmsOn = s.AutoStart = s.RunOnce = 77;
    s.LastAlarmTime = 77;
    return s;
}

// Decodes a file that exists, even an empty one (a null pointer would
// stand for a missing file).
SettingsResult Decode(const Bytes& b, SettingsRecord& s) {
    // An empty vector's data() may be null, which would turn the zero-byte case from Refused into
    // Missing. The address of this byte goes in instead, with a size of 0, so it stands only for
    // "not null".
    static const uint8_t empty = 0;
    return DecodeSettings(b.empty() ? &empty : b.data(), b.size(), s);
}

TEST(SettingsCodec, MissingFileGivesTheDefaults) {
    SettingsRecord s = Marked();
    // The record starts at 77 throughout the marked fields, so each default seen below was written
    // by the decode, and the two switches still at 77 were left alone by it.
    EXPECT_EQ(SettingsResult::Missing, DecodeSettings(nullptr, 0, s));
    EXPECT_EQ(2u, s.TrayTip);      // "Countdown"
    EXPECT_EQ(3u, s.PauseTime);    // "30 Mn"
    EXPECT_EQ(2u, s.SnoozeTime);   // "15 Mn"
    EXPECT_EQ(0u, s.Force);
    EXPECT_EQ(1u, s.AlarmsOn);
    EXPECT_EQ(0u, s.AutoStart);
    EXPECT_EQ(0u, s.LastAlarmTime);
    EXPECT_EQ(77u, s.SilentRun) << "the run's own switches are not the file's";
    EXPECT_EQ(77u, s.RunOnce);
}

TEST(SettingsCodec, WritesTheLayoutByteForByte) {
    SettingsRecord s;
    s.TrayTip = 1;
    s.PauseTime = 7;
    s.SilentRun = 1;
    s.SnoozeTime = 4;
    s.Force = 1;
    s.AlarmsOn = 0;
    s.AutoStart = 1;
    s.RunOnce = 1;
    // Eight different bytes, so that a swapped or dropped one shows: EF must land at offset 16 and
    // 01 at offset 23.
    s.LastAlarmTime = 0x0123456789ABCDEFull;
    s.QuickKey = 0x51;
    s.QuickModifiers = 3;
    uint8_t out[kSettingsFileSize];
    EncodeSettings(s, out);
    // The expected bytes come from FileOf and not from a decode, so an encoder and a decoder that
    // share the same wrong offset cannot agree their way past this test. The wake byte is 0
    // because the record above never sets it.
    EXPECT_EQ(FileOf(1, 7, 1, 4, 1, 0, 1, 1, 0x0123456789ABCDEFull, 0, 0x51, 3),
              Bytes(out, out + kSettingsFileSize));
}

TEST(SettingsCodec, EveryFieldSurvivesTheRoundTripButTheSwitches) {
    // Each field at its extremes, the others at a neutral value.
    struct Case {
        SettingsRecord in;
        const char* name;
    };
    std::vector<Case> cases;
    auto add = [&](const char* name, auto set) {
        SettingsRecord s;
        // Each case starts from the defaults and changes only what its name says, so a failure
        // points to one setting.
        SettingsDefaults(s);
        set(s);
        cases.push_back({s, name});
    };
    add("defaults", [](SettingsRecord&) {});
    add("tray tip 0", [](SettingsRecord& s) { s.TrayTip = 0; });
    add("tray tip 1", [](SettingsRecord& s) { s.TrayTip = 1; });
    add("pause 0", [](SettingsRecord& s) { s.PauseTime = 0; });
    add("pause 7", [](SettingsRecord& s) { s.PauseTime = 7; });
    add("snooze 0", [](SettingsRecord& s) { s.SnoozeTime = 0; });
    add("snooze 7", [](SettingsRecord& s) { s.SnoozeTime = 7; });
    add("force", [](SettingsRecord& s) { s.Force = 1; });
    add("alarms off", [](SettingsRecord& s) { s.AlarmsOn = 0; });
    add("auto start", [](SettingsRecord& s) { s.AutoStart = 1; });
    add("last alarm", [](SettingsRecord& s) { s.LastAlarmTime = 0x01D9A1B2C3D4E5F6ull; });
    // All 64 bits set: a byte lost or cut on the way out or back would leave a hole in the value.
    add("last alarm all ones", [](SettingsRecord& s) { s.LastAlarmTime = ~0ull; });
    add("wake for alarms", [](SettingsRecord& s) { s.WakeForAlarms = 1; });
    // Both at 0 must come back as 0, and not be taken for absent bytes that call for the default
    // key.
    add("no quick key", [](SettingsRecord& s) { s.QuickKey = s.QuickModifiers = 0; });
    add("quick key", [](SettingsRecord& s) { s.QuickKey = 0x70, s.QuickModifiers = QuickModifier::All; });
    // The one case that gives the switch checks at the end of the loop something to catch: in the
    // others both switches go in as 0 anyway.
    add("switches", [](SettingsRecord& s) { s.SilentRun = s.RunOnce = 1; });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t bytes[kSettingsFileSize];
        EncodeSettings(c.in, bytes);
        SettingsRecord back;  // a fresh run: switches 0
        ASSERT_EQ(SettingsResult::Loaded, DecodeSettings(bytes, sizeof bytes, back));
        EXPECT_EQ(c.in.TrayTip, back.TrayTip);
        EXPECT_EQ(c.in.PauseTime, back.PauseTime);
        EXPECT_EQ(c.in.SnoozeTime, back.SnoozeTime);
        EXPECT_EQ(c.in.Force, back.Force);
        EXPECT_EQ(c.in.AlarmsOn, back.AlarmsOn);
        EXPECT_EQ(c.in.AutoStart, back.AutoStart);
        EXPECT_EQ(c.in.LastAlarmTime, back.LastAlarmTime);
        EXPECT_EQ(c.in.WakeForAlarms, back.WakeForAlarms);
        EXPECT_EQ(c.in.QuickKey, back.QuickKey);
        EXPECT_EQ(c.in.QuickModifiers, back.QuickModifiers);
        EXPECT_EQ(0u, back.SilentRun);
        EXPECT_EQ(0u, back.RunOnce);
    }
}

TEST(SettingsCodec, SwitchBytesAreWrittenButNotReadBack) {
    SettingsRecord s = Marked();
    // The third and eighth arguments are the silent and run-once bytes, both 1 here. Had the
    // decode read them, the record would hold 1 and not its mark of 77.
    ASSERT_EQ(SettingsResult::Loaded, Decode(FileOf(0, 0, 1, 0, 0, 1, 0, 1, 0), s));
    EXPECT_EQ(77u, s.SilentRun);
    EXPECT_EQ(77u, s.RunOnce);
}

TEST(SettingsCodec, ForeignOrTooShortFilesAreRefused) {
    struct Case {
        Bytes bytes;
        const char* name;
    };
    // Length alone decides nothing: an empty file that exists is refused rather than missing, five
    // right characters are one too few, and 24 zero bytes are long enough but carry no magic.
    // "VOKA11" differs from "VOKA12" only in the sixth character, the last one compared.
    const Case cases[] = {
        {{}, "zero bytes"},
        {{'V', 'O', 'K', 'A', '1'}, "five bytes of the magic"},
        {{'V', 'O', 'K', 'A', '1', '1', '2', '0'}, "version 1.1"},
        {{'v', 'o', 'k', 'a', '1', '2', '2', '0'}, "lower case"},
        {{'D', 'A', 'T', 'A', '0', '0', '0', '2'}, "the alarm database"},
        {Bytes(24, 0), "24 zero bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s = Marked();
        EXPECT_EQ(SettingsResult::Refused, Decode(c.bytes, s));
        EXPECT_EQ(77u, s.AlarmsOn) << "a refused file changes nothing";
    }
}

TEST(SettingsCodec, OnlySixBytesOfTheMagicAreCompared) {
    Bytes b = FileOf(1, 4, 0, 5, 1, 1, 1, 0, 42);
    // Offsets 6 and 7 are the last two of the eight magic bytes; the fields after them must still
    // be read from their usual places.
    b[6] = 'x';
    b[7] = 0;
    SettingsRecord s;
    ASSERT_EQ(SettingsResult::Loaded, Decode(b, s));
    EXPECT_EQ(1u, s.TrayTip);
    EXPECT_EQ(5u, s.SnoozeTime);
    EXPECT_EQ(42u, s.LastAlarmTime);

    // The bare six characters: a valid file whose every field reads 0.
    SettingsRecord bare = Marked();
    // Six bytes are the shortest file that loads. Its alarms read as off, while a missing file
    // turns them on: the defaults of these fields belong to a missing file, not to a short one.
    ASSERT_EQ(SettingsResult::Loaded, Decode({'V', 'O', 'K', 'A', '1', '2'}, bare));
    EXPECT_EQ(0u, bare.TrayTip);
    EXPECT_EQ(0u, bare.AlarmsOn);
    EXPECT_EQ(0u, bare.LastAlarmTime);
}

TEST(SettingsCodec, MissingBytesOfAShortFileReadAsZero) {
    const Bytes full = FileOf(1, 5, 1, 6, 1, 1, 1, 1, 0x0102030405060708ull);
    {
        SCOPED_TRACE("cut after offset 12: Force read, alarms start off");
        SettingsRecord s = Marked();
        // Thirteen bytes are offsets 0 to 12, so Force is the last field present and AlarmsOn, at
        // 13, the first one absent.
        ASSERT_EQ(SettingsResult::Loaded, Decode(Bytes(full.begin(), full.begin() + 13), s));
        EXPECT_EQ(1u, s.TrayTip);
        EXPECT_EQ(5u, s.PauseTime);
        EXPECT_EQ(6u, s.SnoozeTime);
        EXPECT_EQ(1u, s.Force);
        EXPECT_EQ(0u, s.AlarmsOn);
        EXPECT_EQ(0u, s.AutoStart);
        EXPECT_EQ(0u, s.LastAlarmTime);
    }
    {
        SCOPED_TRACE("cut inside the last alarm time: no last alarm time");
        // The time is read whole or not at all. With 19 bytes, offsets 16 to 18 hold 08 07 06, and
        // filling up with zeros would give 0x060708, a time that was never stored; 0 is wanted
        // instead. AutoStart, at 14, lies before all three cuts.
        for (size_t cut : {17u, 19u, 23u}) {
            SettingsRecord s = Marked();
            ASSERT_EQ(SettingsResult::Loaded, Decode(Bytes(full.begin(), full.begin() + cut), s));
            EXPECT_EQ(1u, s.AutoStart);
            EXPECT_EQ(0u, s.LastAlarmTime) << cut << " bytes";
        }
    }
    {
        SCOPED_TRACE("longer than 27 bytes: the rest is ignored");
        Bytes longer = full;
        // The 73 added bytes are 0xFF, so reading past offset 26 or shifting a field would disturb
        // the time.
        longer.resize(100, 0xFF);
        SettingsRecord s;
        ASSERT_EQ(SettingsResult::Loaded, Decode(longer, s));
        EXPECT_EQ(0x0102030405060708ull, s.LastAlarmTime);
    }
}

// The tray menu offers "Turn Alarms On" unless AlarmsOn is 1, and the
// scheduler stops only at 0: any other byte must mean one thing to both.
TEST(SettingsCodec, AnyAlarmsOnByteButZeroReadsAsOne) {
    // The stored byte is brought to 0 or 1 on reading: 2, 7, 128 and 255 all give 1, so a
    // comparison with 1 and a comparison with 0 agree.
    for (uint8_t stored : {0, 1, 2, 7, 128, 255}) {
        SettingsRecord s;
        ASSERT_EQ(SettingsResult::Loaded, Decode(FileOf(2, 3, 0, 2, 0, stored, 0, 0, 0), s));
        EXPECT_EQ(stored == 0 ? 0u : 1u, s.AlarmsOn) << int(stored);
    }
}

// Waking for alarms is the byte at 24: the files of the versions before it end
// at 24 bytes and read it as off; a damaged byte reads as on, as it shows.
TEST(SettingsCodec, WakeForAlarmsIsTheByteAfterTheAlarmTime) {
    Bytes older = FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7);
    // Drops offsets 24 to 26 and keeps the time whole, which is why every case below can expect a
    // last alarm time of 7.
    older.resize(24);
    const struct {
        Bytes bytes;
        uint32_t wake;
        const char* name;
    } cases[] = {
        {older, 0, "a 24-byte file of an older version"},
        {FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7, 0), 0, "off"},
        {FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7, 1), 1, "on"},
        {FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7, 0xC8), 1, "a damaged byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s = Marked();
        ASSERT_EQ(SettingsResult::Loaded, Decode(c.bytes, s));
        EXPECT_EQ(c.wake, s.WakeForAlarms);
        EXPECT_EQ(7u, s.LastAlarmTime);
    }
    SettingsRecord on;
    SettingsDefaults(on);
    on.WakeForAlarms = 1;
    uint8_t out[kSettingsFileSize];
    EncodeSettings(on, out);
    // The size is pinned as a number because the layout is a file format: a field added to it has
    // to change this line on purpose.
    EXPECT_EQ(27u, kSettingsFileSize);
    EXPECT_EQ(1, out[24]);
}

// The Quick Alarm key is the two bytes after it: a file of a version before
// the key (25 bytes, or cut anywhere before 27) has the default key, Win+Shift+A;
// a key of 0 is no key at all.
TEST(SettingsCodec, QuickAlarmKeyIsTheTwoLastBytes) {
    const Bytes full = FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7, 1, 'Q', QuickModifier::Control | QuickModifier::Shift);
    // The key and its modifiers count only as a pair. The 26-byte file still holds 'Q' at offset
    // 25 but has lost its modifiers, and gets the whole default rather than 'Q' with a guessed
    // modifier. Two stored zeros are a choice and stay. Of 0xF9 only the bits that name a modifier
    // are kept, which leaves Win and Alt.
    const struct {
        Bytes bytes;
        uint32_t key, modifiers;
        const char* name;
    } cases[] = {
        {full, 'Q', QuickModifier::Control | QuickModifier::Shift, "a key of its own"},
        {Bytes(full.begin(), full.begin() + 25), 'A', QuickModifier::Win | QuickModifier::Shift,
         "a 25-byte file of an older version"},
        {Bytes(full.begin(), full.begin() + 26), 'A', QuickModifier::Win | QuickModifier::Shift, "cut after the key"},
        {Bytes(full.begin(), full.begin() + 13), 'A', QuickModifier::Win | QuickModifier::Shift, "cut after Force"},
        {FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7, 1, 0, 0), 0, 0, "no key"},
        {FileOf(2, 3, 0, 2, 0, 1, 0, 0, 7, 1, 'A', 0xF9), 'A', QuickModifier::Win | QuickModifier::Alt,
         "unknown modifier bits"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord s = Marked();
        ASSERT_EQ(SettingsResult::Loaded, Decode(c.bytes, s));
        EXPECT_EQ(c.key, s.QuickKey);
        EXPECT_EQ(c.modifiers, s.QuickModifiers);
    }
    SettingsRecord missing;
    // A missing file and one cut before offset 27 must end with the same key.
    DecodeSettings(nullptr, 0, missing);
    EXPECT_EQ(uint32_t('A'), missing.QuickKey);
    EXPECT_EQ(uint32_t(QuickModifier::Win | QuickModifier::Shift), missing.QuickModifiers);

    SettingsRecord back;
    uint8_t out[kSettingsFileSize];
    // Decoding and encoding again gives the same 27 bytes only because both switch bytes in this
    // file are 0: the decode does not read them, so a 1 there would come back as 0.
    ASSERT_EQ(SettingsResult::Loaded, Decode(full, back));
    EncodeSettings(back, out);
    EXPECT_EQ(full, Bytes(out, out + kSettingsFileSize));
}

// A damaged file must not send the tray tip or the preset lists out of range.
TEST(SettingsCodec, IndicesOutsideTheirListsReadAsTheirDefaults) {
    struct Case {
        uint8_t trayTip, pause, snooze;
        uint32_t wantTip, wantPause, wantSnooze;
    };
    // Tray tip runs from 0 to 2, pause and snooze from 0 to 7. Each is checked by itself: in the
    // last case a pause of 200 falls back to 3 while the zeros beside it stay.
    const Case cases[] = {
        {2, 7, 7, 2, 7, 7},        // the last valid values stay
        {3, 8, 8, 2, 3, 2},        // one past the end
        {255, 255, 255, 2, 3, 2},  // the largest byte
        {0, 200, 0, 0, 3, 0},      // one field alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tip " << int(c.trayTip) << ", pause " << int(c.pause)
                                        << ", snooze " << int(c.snooze));
        SettingsRecord s;
        ASSERT_EQ(SettingsResult::Loaded,
                  Decode(FileOf(c.trayTip, c.pause, 0, c.snooze, 0, 1, 0, 0, 0), s));
        EXPECT_EQ(c.wantTip, s.TrayTip);
        EXPECT_EQ(c.wantPause, s.PauseTime);
        EXPECT_EQ(c.wantSnooze, s.SnoozeTime);
    }
}

// ReadSettings and WriteSettings on a real dVokAlm.dat in a scratch folder.
class SettingsFile : public testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        // The test's own name goes into the folder's, so tests run side by side do not touch each
        // other's file.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::path(testing::TempDir()) /
                  (std::string("settings_") + info->name());
        // An earlier run that was stopped before TearDown may have left files behind, and a
        // leftover settings file would spoil the first-start test.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // ProgramFolder gets the path with its separator at the end; path_ names the settings file
        // in the same folder for the tests' own reads and writes.
        std::string text = folder_.string() + static_cast<char>(std::filesystem::path::preferred_separator);
        CopyTextCut(ProgramFolder, text.c_str(), kProgramFolderSize);
        path_ = (folder_ / kSettingsFileName).string();
    }
    void TearDown() override {
        // With an error code the removal cannot throw, so the program state is reset even when a
        // file cannot be deleted.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        ResetProgramState();
    }
    Bytes OnDisk() const {
        // A file that is missing or cannot be opened gives an empty vector, the same as an empty
        // file; Exists() tells the two apart.
        std::ifstream in(path_, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Put(const Bytes& b) const {
        // The stream closes as the function returns, so the bytes are in the file before the code
        // under test opens it.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    bool Exists() const { return std::filesystem::exists(path_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(SettingsFile, FirstStartUsesDefaultsAndWritesNothing) {
    EXPECT_EQ(SettingsResult::Missing, ReadSettings());
    EXPECT_EQ(1u, Settings.AlarmsOn);
    EXPECT_EQ(2u, Settings.TrayTip);
    EXPECT_EQ(3u, Settings.PauseTime);
    EXPECT_EQ(2u, Settings.SnoozeTime);
    EXPECT_FALSE(Exists());

    // The settings now in memory are the defaults just read, so the file must hold exactly those,
    // at full length.
    WriteSettings();
    Bytes b = OnDisk();
    ASSERT_EQ(kSettingsFileSize, b.size());
    EXPECT_EQ(FileOf(2, 3, 0, 2, 0, 1, 0, 0, 0), b);
}

TEST_F(SettingsFile, WrittenSettingsAreReadByTheNextRun) {
    Settings.TrayTip = 0;
    Settings.PauseTime = 6;
    Settings.SnoozeTime = 1;
    Settings.Force = 1;
    Settings.AlarmsOn = 0;
    Settings.AutoStart = 1;
    Settings.LastAlarmTime = 133000000000000000ull;
    Settings.SilentRun = 1;
    Settings.RunOnce = 1;
    WriteSettings();
    // Offsets 10 and 15 are the two switches: they do reach the disk, so the zeros expected after
    // the next read show that reading skips them.
    EXPECT_EQ(1, OnDisk()[10]);
    EXPECT_EQ(1, OnDisk()[15]);

    // Without this the values set above would still be in memory, and the checks would pass even
    // if nothing were read.
    Settings = SettingsRecord();  // the next run, started without switches
    ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
    EXPECT_EQ(0u, Settings.TrayTip);
    EXPECT_EQ(6u, Settings.PauseTime);
    EXPECT_EQ(1u, Settings.SnoozeTime);
    EXPECT_EQ(1u, Settings.Force);
    EXPECT_EQ(0u, Settings.AlarmsOn);
    EXPECT_EQ(1u, Settings.AutoStart);
    EXPECT_EQ(133000000000000000ull, Settings.LastAlarmTime);
    EXPECT_EQ(0u, Settings.SilentRun);
    EXPECT_EQ(0u, Settings.RunOnce);
}

TEST_F(SettingsFile, WritingReplacesALongerFile) {
    // Longer than a settings file, so writing over its start without cutting it would leave 64
    // bytes.
    Bytes old(64, 0xEE);
    Put(old);
    WriteSettings();
    EXPECT_EQ(kSettingsFileSize, OnDisk().size());
}

TEST_F(SettingsFile, OldFileIsRefusedAndLeftAlone) {
    const Bytes cases[] = {{}, {'V', 'O', 'K'}, {'V', 'O', 'K', 'A', '1', '1', '0', '0', 9, 9}};
    for (const Bytes& old : cases) {
        SCOPED_TRACE(testing::Message() << old.size() << " bytes");
        Put(old);
        Settings = SettingsRecord();
        EXPECT_EQ(SettingsResult::Refused, ReadSettings());
        // Refusing must not replace or delete the file either.
        EXPECT_EQ(old, OnDisk());
    }
}

TEST_F(SettingsFile, CutFileReadsItsMissingFieldsAsZero) {
    Bytes b = FileOf(1, 2, 0, 3, 1, 1, 1, 0, 99);
    b.resize(13);  // cut after offset 12
    Put(b);
    ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
    EXPECT_EQ(1u, Settings.Force);
    // Off, although a new installation starts with alarms on: this is why a write must never leave
    // a short file, as the kill test below checks.
    EXPECT_EQ(0u, Settings.AlarmsOn);
    EXPECT_EQ(0u, Settings.AutoStart);
    EXPECT_EQ(0u, Settings.LastAlarmTime);
}

// What dVokAlm.dat held after each change that reached the disk.
std::vector<Bytes> Seen;
// The hook is a plain function that receives only a number, so the path and the list of snapshots
// are kept outside it.
std::string SeenPath;
void LookAtTheFile(uint64_t) {
    // A file that is absent at this moment is recorded as an empty vector, so deleting the old
    // file before the new one is in place would fail the test too.
    std::ifstream in(SeenPath, std::ios::binary);
    Seen.push_back(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

// A process killed anywhere in a write, or a machine that stops, leaves the
// old settings or the new ones, whole: never an empty or short file, which
// the next start would refuse or read with all alarms off.
TEST_F(SettingsFile, AKillAnywhereInAWriteLeavesTheOldOrTheNewFileWhole) {
    const Bytes old = FileOf(0, 5, 0, 6, 1, 1, 1, 0, 123456789);
    Put(old);
    Settings = SettingsRecord();
    // Loads the old file first, so that the fields not changed below carry over: fresh then
    // differs from old only in the tray tip and the last alarm time.
    ASSERT_EQ(SettingsResult::Loaded, ReadSettings());
    Settings.TrayTip = 1;
    Settings.LastAlarmTime = 987654321;
    const Bytes fresh = FileOf(1, 5, 0, 6, 1, 1, 1, 0, 987654321);

    Seen.clear();
    SeenPath = path_;
    platform::ResetFaults();
    platform::Faults().afterChange = LookAtTheFile;
    WriteSettings();
    // Takes the hook off again before the checks and the next part touch the files.
    platform::ResetFaults();
    // With no snapshots the loop below would pass without checking anything.
    ASSERT_GE(Seen.size(), 2u);  // the scratch file made, written, moved
    for (size_t i = 0; i < Seen.size(); ++i)
        EXPECT_TRUE(Seen[i] == old || Seen[i] == fresh) << "after change " << i + 1 << ": "
                                                         << Seen[i].size() << " bytes";
    EXPECT_EQ(fresh, OnDisk());
    EXPECT_FALSE(std::filesystem::exists(folder_ / kSettingsScratchName));

    // The machine stops after each write in turn, or a write fails: the old
    // file stays until the new one is whole.
    for (uint64_t n = 1; n <= 3; ++n) {
        for (bool stops : {true, false}) {
            SCOPED_TRACE(testing::Message() << (stops ? "stops after write " : "fails at write ") << n);
            // The earlier round may have put the new file in place; each round has to start from
            // the old one.
            Put(old);
            platform::ResetFaults();
            (stops ? platform::Faults().crashAfterWrite : platform::Faults().failWrite) = n;
            WriteSettings();
            platform::ResetFaults();
            const Bytes after = OnDisk();
            EXPECT_TRUE(after == old || after == fresh) << after.size() << " bytes";
            // After a failed write the program is still running and must remove its scratch file.
            // After a stop nothing more can run, so a leftover is allowed.
            if (!stops) {
                EXPECT_FALSE(std::filesystem::exists(folder_ / kSettingsScratchName));
            }
        }
    }
}

TEST_F(SettingsFile, UnwritableFolderLeavesSettingsInMemory) {
    // The new file cannot take the place of a folder, so the write fails at its target even though
    // the folder around it is writable.
    std::filesystem::create_directories(path_);  // a folder where the file should be
    Settings.AlarmsOn = 0;
    WriteSettings();  // nothing reported, nothing thrown
    EXPECT_TRUE(std::filesystem::is_directory(path_));
    EXPECT_EQ(0u, Settings.AlarmsOn);
    // The failed write must also clean up after itself.
    EXPECT_FALSE(std::filesystem::exists(folder_ / kSettingsScratchName));
}

}  // namespace
