// The editor dialog itself: its controls as the template lays them out, its
// lists, toolbar, status bar and tooltips, and what opening it sets.
#include "tests/gui/editor_test_support.h"

namespace editortest {
namespace {

// Opens the editor on an alarm and compares the live window with tables of what it should contain:
// controls, list entries, toolbar buttons, status parts, tips and accessible names. RunEditor
// hands the script the dialog's window, which is examined by window messages, while the program's
// own state is fetched through gui::OnUi on the UI thread. Values that must be judged after
// closing are carried out of the script in captured variables. The toolbar tip test opens no
// dialog: it sets the shared globals the tips depend on and lowers EditorOpen again at the end.
class EditorDialogTest : public EditorFixture {};

// What one control must look like, in dialog units, so that the numbers hold at different fonts
// and DPI. Two masks describe the style: bits in neither of them are not checked, so a zero in
// both leaves the style open.
struct ControlLayout {
    int id;
    const char* className;
    const char* text;  // nullptr: not compared (edits, lists, pickers)
    int x, y, width, height;  // height < 0: not compared (a combo's drop-down)
    DWORD style;       // bits that must be set
    DWORD absent;      // bits that must be clear
};

// Stands under style where Tab must stop at a control, and under absent for the labels and the
// group box, which it must pass over.
const DWORD kTab = WS_TABSTOP;
// Some places overlap on purpose: the count edit at 88, 67 and the "All" button at 90, 67 serve
// different repeat modes. The entries are looked up by id, which finds hidden controls too, so one
// run covers them together.
const ControlLayout kControls[] = {
    {IDC_AD_TIME, "SysDateTimePick32", nullptr, 18, 20, 62, 12, DTS_TIMEFORMAT | DTS_RIGHTALIGN | kTab, 0},
    {IDC_AD_DATE, "SysDateTimePick32", nullptr, 82, 20, 124, 12, DTS_LONGDATEFORMAT | DTS_RIGHTALIGN | kTab, DTS_UPDOWN},
    {IDC_AD_ACTION, "ComboBox", nullptr, 207, 20, 70, -1, CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | WS_VSCROLL | kTab, 0},
    {IDC_AD_TEXT, "Edit", nullptr, 28, 36, 248, 12, ES_AUTOHSCROLL | kTab, 0},
    {IDC_AD_FILE_LABEL, "Static", nullptr, 6, 53, 20, 10, 0, kTab},
    {IDC_AD_FILE, "Edit", nullptr, 28, 51, 162, 12, ES_AUTOHSCROLL | kTab, 0},
    {IDC_AD_PARAMETERS, "Edit", nullptr, 192, 51, 50, 12, ES_AUTOHSCROLL | kTab, 0},
    {IDC_AD_CHANGE, "Button", "Change", 244, 51, 32, 12, kTab, BS_DEFPUSHBUTTON},
    {IDC_AD_REPEAT_MODE, "ComboBox", nullptr, 4, 67, 82, -1, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 0},
    {IDC_AD_COUNT, "Edit", nullptr, 88, 67, 31, 13, ES_AUTOHSCROLL | kTab, 0},
    {IDC_AD_UNIT, "ComboBox", nullptr, 122, 67, 48, -1, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 0},
    {IDC_AD_ALL, "Button", "All", 90, 67, 25, 14, kTab, 0},
    {IDC_AD_WORK, "Button", "Work", 118, 67, 25, 14, kTab, 0},
    {IDC_AD_NONE, "Button", "None", 146, 67, 25, 14, kTab, 0},
    {IDC_AD_MON, "Button", "Mon", 52, 85, 31, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_TUE, "Button", "Tue", 86, 85, 25, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_WED, "Button", "Wed", 119, 85, 29, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_THU, "Button", "Thu", 36, 97, 25, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_FRI, "Button", "Fri", 70, 97, 25, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_SAT, "Button", "Sat", 104, 97, 23, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_SUN, "Button", "Sun", 137, 97, 25, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_CUTOFF_GROUP, "Button", nullptr, 178, 64, 36, 43, BS_GROUPBOX, kTab},
    {IDC_AD_USE, "Button", "Use", 182, 75, 27, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_CUTOFF, "Edit", nullptr, 181, 88, 17, 13, kTab, 0},  // left, for its unit
    {IDC_AD_CUTOFF_UNIT, "Static", nullptr, 199, 90, 13, 8, 0, kTab},
    {IDC_AD_REPEAT_SOUND, "Button", "Repeat", 218, 67, 45, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_SUBTLE, "Button", "Subtle", 218, 78, 39, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_CASUAL, "Button", "Casual", 218, 89, 39, 8, BS_AUTOCHECKBOX | kTab, 0},
    {IDC_AD_ORDINAL, "ComboBox", nullptr, 4, 84, 44, -1, CBS_DROPDOWNLIST | WS_VSCROLL | kTab, 0},
    {IDC_AD_DAYS_BEFORE_LABEL, "Static", "Days before the last day", 4, 86, 86, 8, 0, kTab},
    {IDC_AD_DAYS_BEFORE, "Edit", nullptr, 92, 84, 20, 13, ES_NUMBER | kTab, 0},
};

// Reads the list through messages in its display order; a combo box without entries gives an empty
// vector.
std::vector<std::string> ComboEntries(HWND dialog, int id) {
    std::vector<std::string> entries;
    int count = gui::ComboCount(dialog, id);
    for (int i = 0; i < count; ++i) {
        // CB_GETLBTEXT is not told the size of the buffer, so an entry may have at most 63
        // characters and its terminator.
        char text[64] = {};
        SendMessageA(GetDlgItem(dialog, id), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// The statics without an id, in template order: (text, x, y) for the labels,
// and whether the icon is there.
std::vector<std::string> UnnamedStatics(HWND dialog) {
    std::vector<std::string> found;
    // Follows the sibling order of the child windows, which for a dialog is the order in which its
    // template created them.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // An id of -1 may come back as such or, kept in 16 bits, as 65535; both mean that the
        // control has none of its own.
        if (GetDlgCtrlID(child) != -1 && GetDlgCtrlID(child) != 0xFFFF) continue;
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Static") != 0) continue;
        // The kind of a static is a number in the low style bits and not a flag, so it is masked
        // out and compared as a whole.
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // An icon control can exist without a picture, so the entry tells whether one was
            // really loaded.
            found.push_back(SendMessageA(child, STM_GETICON, 0, 0) ? "icon" : "no icon");
            continue;
        }
        found.push_back(gui::Shown(gui::WindowText(child)));
    }
    return found;
}

TEST_F(EditorDialogTest, ControlsAreThoseOfTheTemplate) {
    uint32_t alarm = AddAlarm("Wake up");
    RunEditor(alarm, Existing, [](gui::ModalDriver&, HWND editor) {
        EXPECT_EQ(kEditorCaption, gui::WindowText(editor));
        DWORD style = GetWindowLongA(editor, GWL_STYLE);
        // WS_CAPTION consists of two bits, border and dialog frame. Testing for nonzero would
        // accept a window with just one of them.
        EXPECT_EQ(DWORD(WS_CAPTION), style & WS_CAPTION);
        EXPECT_EQ(0u, style & WS_SYSMENU) << "no close box";
        EXPECT_TRUE(GetWindowLongA(editor, GWL_EXSTYLE) & WS_EX_TOPMOST) << "system modal";
        RECT frame = {0, 0, 278, 122};
        // Turns dialog units into pixels by the dialog's own font, so the client size can be
        // compared exactly whatever the DPI.
        MapDialogRect(editor, &frame);
        RECT client;
        GetClientRect(editor, &client);
        EXPECT_EQ(frame.right, client.right);
        EXPECT_EQ(frame.bottom, client.bottom);

        for (const ControlLayout& c : kControls) {
            SCOPED_TRACE("control " + std::to_string(c.id));
            HWND item = GetDlgItem(editor, c.id);
            // A failed ASSERT returns from the lambda only: the remaining controls are skipped,
            // but RunEditor still gets to finish.
            ASSERT_NE(nullptr, item);
            char name[64] = {};
            GetClassNameA(item, name, sizeof name);
            EXPECT_STRCASEEQ(c.className, name);
            if (c.text) {
                EXPECT_EQ(c.text, gui::ShownText(editor, c.id));
            }
            RECT r = gui::DialogUnitsRect(editor, c.id);
            // One unit of play, because the way from units to whole pixels and back rounds.
            EXPECT_NEAR(c.x, r.left, 1);
            EXPECT_NEAR(c.y, r.top, 1);
            EXPECT_NEAR(c.width, r.right - r.left, 1);
            if (c.height >= 0) {
                EXPECT_NEAR(c.height, r.bottom - r.top, 1);
            }
            DWORD s = GetWindowLongA(item, GWL_STYLE);
            // A combo box hands its scroll bar to its drop-down list, which
            // shows one only when the entries need it.
            if (lstrcmpiA(name, "ComboBox") == 0) s |= c.style & WS_VSCROLL;
            // Compares the required bits and ignores others that are set; with a required style of
            // 0 this holds for whatever the control has.
            EXPECT_EQ(c.style, s & c.style);
            EXPECT_EQ(0u, s & c.absent);
        }
        // The order counts as well, as a screen reader takes a control's name from the label
        // before it. An icon without an id would turn up here as an extra entry.
        EXPECT_EQ((std::vector<std::string>{"On", "Date", "Action", "Text", "Parameters", "Repeat mode",
                                            "Repeat count", "Repeat unit", "Week of the month"}),
                  UnnamedStatics(editor));
        // The icon has an id of its own: the monthly modes hide it for their controls.
        EXPECT_EQ(DWORD(SS_ICON), GetWindowLongA(GetDlgItem(editor, IDC_AD_ICON), GWL_STYLE) & SS_TYPEMASK);
        // The style alone does not prove a picture, so the icon handle is asked for too.
        EXPECT_NE(0, SendDlgItemMessageA(editor, IDC_AD_ICON, STM_GETICON, 0, 0));

        // The order is part of the check, since the position is what gets stored as the alarm's
        // action: counted from 0, Shutdown is 8.
        EXPECT_EQ((std::vector<std::string>{"Play Wave File", "Random Wave", "Wave Only",
                                            "Run File", "Random File", "Default Sound",
                                            "Window Only", "Wallpaper", "Shutdown", "Reboot",
                                            "Log Off", "Power Off"}),
                  ComboEntries(editor, IDC_AD_ACTION));
        EXPECT_EQ((std::vector<std::string>{"Just Once", "Delete After", "Repeat Every",
                                            "Set on Boot", "Selected Days", "Week Day of Month",
                                            "Last Day of Month"}),
                  ComboEntries(editor, IDC_AD_REPEAT_MODE));
        EXPECT_EQ((std::vector<std::string>{"Seconds", "Minutes", "Hours", "Days", "Weeks",
                                            "Months", "Years"}),
                  ComboEntries(editor, IDC_AD_UNIT));
        // Each edit takes what its field keeps (a count of 32 bits: 10 digits).
        EXPECT_EQ(39, SendMessageA(GetDlgItem(editor, IDC_AD_TEXT), EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(269, SendMessageA(GetDlgItem(editor, IDC_AD_FILE), EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(63, SendMessageA(GetDlgItem(editor, IDC_AD_PARAMETERS), EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(10, SendMessageA(GetDlgItem(editor, IDC_AD_COUNT), EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(10, SendMessageA(GetDlgItem(editor, IDC_AD_CUTOFF), EM_GETLIMITTEXT, 0, 0));
        // Dropped files have to be accepted by the file field and by the dialog around it, so both
        // windows need the style.
        EXPECT_TRUE(GetWindowLongA(GetDlgItem(editor, IDC_AD_FILE), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        EXPECT_TRUE(GetWindowLongA(editor, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    });
}

TEST_F(EditorDialogTest, ToolbarStatusBarAndTooltips) {
    uint32_t alarm = AddAlarm("Wake up");
    // Kept outside the script, because the handle is tested once more after the editor has gone.
    HWND tipsSeen = nullptr;
    RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND editor) {
        HWND toolbar = Toolbar(editor);
        ASSERT_NE(nullptr, toolbar);
        DWORD style = GetWindowLongA(toolbar, GWL_STYLE);
        EXPECT_TRUE(style & TBSTYLE_FLAT);
        EXPECT_TRUE(style & TBSTYLE_TOOLTIPS);
        // Buttons left to right: command and image, 0 for a separator.
        std::vector<std::string> buttons;
        int count = static_cast<int>(SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            TBBUTTON b = {};
            // The message carries a bare pointer, which works because the toolbar lives in the
            // same process as the test.
            SendMessageA(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
            // A separator's iBitmap is not an image number but may hold its width, so it is noted
            // as a bar and skipped.
            if (b.fsStyle & BTNS_SEP) {
                buttons.push_back("|");
                continue;
            }
            // Gives "3:2c" for command 3 with image 2 as a check button, the on/off switch.
            // Commands run from 1 and images from 0, so the two stay one apart.
            std::string s = std::to_string(b.idCommand) + ":" + std::to_string(b.iBitmap);
            if (b.fsStyle & BTNS_CHECK) s += "c";
            buttons.push_back(s);
        }
        EXPECT_EQ((std::vector<std::string>{"1:0", "2:1", "3:2c", "|", "4:3", "5:4", "6:5",
                                            "7:6", "|", "8:7", "9:8", "10:9", "11:10", "|",
                                            "12:11"}),
                  buttons);
        // Even with a single alarm no button is greyed, Previous and Next included; at the ends
        // these commands simply stay where they are.
        EXPECT_EQ("1 2 3 4 5 6 7 8 9 10 11 12", EnabledTools(editor));
        auto images = reinterpret_cast<HIMAGELIST>(SendMessageA(toolbar, TB_GETIMAGELIST, 0, 0));
        // One more than the twelve images, 0 to 11, that the buttons above use.
        EXPECT_EQ(13, ImageList_GetImageCount(images));
        // 16 x 16 at 96 DPI; the 24 and 32 pixel drawings from 150 and 200 %.
        const UINT dpi = DpiOf(editor);
        // The drawing changes at 144 and 192 DPI and is not scaled in between: 120 DPI still has
        // 16 pixels, 144 has 24 and 192 has 32.
        const int side = dpi >= 192 ? 32 : dpi >= 144 ? 24 : 16;
        int cx = 0, cy = 0;
        ImageList_GetIconSize(images, &cx, &cy);
        EXPECT_EQ(side, cx);
        EXPECT_EQ(side, cy);

        HWND status = StatusBar(editor);
        ASSERT_NE(nullptr, status);
        int parts[4] = {};
        // The message returns how many parts there are, and fills at most the four places offered.
        // A right edge of -1, expected for the second part, means that it reaches to the end of
        // the bar.
        EXPECT_EQ(2, SendMessageA(status, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(parts)));
        EXPECT_EQ(ScaleToDpi(250, dpi), parts[0]);  // 250 pixels at 96 DPI
        EXPECT_EQ(-1, parts[1]);
        EXPECT_EQ("Alarm 1 of 1", StatusPart(editor, 0));
        EXPECT_EQ("Alarm On", StatusPart(editor, 1));

        HWND tips = nullptr;
        // The tooltip window is known through the editor's own state, which is read on the UI
        // thread.
        gui::OnUi([&] { tips = Editor.tips; });
        ASSERT_NE(nullptr, tips);
        tipsSeen = tips;
        EXPECT_TRUE(GetWindowLongA(tips, GWL_STYLE) & TTS_ALWAYSTIP);
        EXPECT_TRUE(GetWindowLongA(tips, GWL_EXSTYLE) & WS_EX_TOPMOST);
        TTTOOLINFOA tool = {};
        tool.cbSize = sizeof tool;
        tool.hwnd = editor;
        // A tool that is a window is found by its owner together with its own handle as the id, so
        // both must match what the editor registered.
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(editor, IDC_AD_TEXT));
        ASSERT_TRUE(SendMessageA(tips, TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&tool)));
        // The first flag says that the id is a window handle. The second lets the tooltip watch
        // the control's mouse messages itself, without the dialog passing them on.
        EXPECT_EQ(UINT(TTF_IDISHWND | TTF_SUBCLASS), tool.uFlags & (TTF_IDISHWND | TTF_SUBCLASS));

        const std::pair<int, const char*> fixed[] = {
            {IDC_AD_REPEAT_SOUND, "Makes the sound repeat every three seconds - very annoying"},
            {IDC_AD_SUBTLE, "A subtle alarm will not show up in the tray ToolTip"},
            {IDC_AD_CASUAL, "A casual alarm will not be executed later if missed"},
            {IDC_AD_ACTION, "Alarm Action"},
            {IDC_AD_TEXT, "Description of the Alarm Event"},
            {IDC_AD_ALL, "Selects all days"},
            {IDC_AD_WORK, "Mon-Fri"},
            {IDC_AD_NONE, "De-Selects all days"},
            {IDC_AD_PARAMETERS, "*.exe file parameters. E.g. '/s'"},
            {IDC_AD_REPEAT_MODE, "What happens after the alarm executes"},
            {IDC_AD_TIME, "Time of alarm"},
            {IDC_AD_DATE, "Date of alarm"},
            {IDC_AD_UNIT, "Repeat Multiple"},
            {IDC_AD_COUNT, "Repeat Time"},
        };
        // The control's id is printed on a failure, since a wrong text alone would not tell which
        // entry it belongs to.
        for (const auto& tip : fixed) EXPECT_EQ(tip.second, Tip(editor, tip.first)) << tip.first;
    });
    // Checked after RunEditor has returned, when the editor's window is closed.
    EXPECT_FALSE(IsWindow(tipsSeen)) << "the tooltip window goes with the editor";
}

TEST_F(EditorDialogTest, ToolbarTipTextsForBothToolbars) {
    // Command 3 is missing here because its text depends on the state; the cases further down
    // cover it.
    const std::pair<uint32_t, const char*> texts[] = {
        {1, "Save and Close"}, {2, "Cancel and Close"}, {4, "Add New Alarm"},
        {5, "Copy This Alarm"}, {6, "Delete This Alarm"}, {7, "Test This Alarm"},
        {8, "Previous Alarm"}, {9, "Next Alarm"}, {10, "Goto Alarm"},
        {11, "Search for Alarm"}, {12, "Help!"},
    };
    for (const auto& t : texts) EXPECT_STREQ(t.second, ToolbarTipText(t.first));
    // 0 and 13 lie just outside the commands 1 to 12 and must give null rather than an empty text.
    EXPECT_EQ(nullptr, ToolbarTipText(0));
    EXPECT_EQ(nullptr, ToolbarTipText(13));

    // The two switches are set against each other, so the text shows which one was read: with the
    // editor open, enabled 1 and alarmsOn 0 must still give "Disable Alarm". With it closed,
    // alarmsOn decides.
    struct Case { bool editorOpen; uint32_t enabled; uint32_t alarmsOn; const char* tip; };
    const Case cases[] = {
        {true, 1, 0, "Disable Alarm"},
        {true, 0, 1, "Set Alarm"},
        {false, 0, 1, "Disable All Alarms"},
        {false, 1, 0, "Enable Alarms"},
    };
    for (const Case& c : cases) {
        // Set directly, as no dialog is open in this test; the tip function reads these globals
        // when it is called.
        EditorOpen = c.editorOpen;
        WorkingAlarm.Enabled = c.enabled;
        Settings.AlarmsOn = c.alarmsOn;
        EXPECT_STREQ(c.tip, ToolbarTipText(3));
    }
    // Put back so that a later test does not take the editor for open.
    EditorOpen = false;

    // The request as a toolbar sends it, in either character set.
    NMTTDISPINFOA a = {};
    a.hdr.code = TTN_GETDISPINFOA;
    // The command number arrives as the id of the notification.
    a.hdr.idFrom = 9;
    EXPECT_TRUE(AnswerToolbarTip(reinterpret_cast<LPARAM>(&a)));
    // The answer to the toolbar carries the shortcut in brackets, which ToolbarTipText(9) alone
    // does not return.
    EXPECT_STREQ("Next Alarm (Ctrl+Page Down)", a.lpszText);
    NMTTDISPINFOW w = {};
    // The notification code alone tells which of the two structures was sent, so this one has to
    // be answered with wide text.
    w.hdr.code = TTN_GETDISPINFOW;
    w.hdr.idFrom = 12;
    EXPECT_TRUE(AnswerToolbarTip(reinterpret_cast<LPARAM>(&w)));
    EXPECT_STREQ(L"Help! (F1)", w.lpszText);
    NMHDR other = {};
    other.code = NM_CLICK;
    // A notification that is no request for a tip must be turned down, so that the caller can tell
    // it was not dealt with.
    EXPECT_FALSE(AnswerToolbarTip(reinterpret_cast<LPARAM>(&other)));
}

// A screen reader can name every control: the ones without a caption of
// their own follow a label, hidden where there is no room for it.
TEST_F(EditorDialogTest, EveryControlHasAnAccessibleName) {
    for (uint32_t action : {3u, 5u}) {  // with the parameters, and with the cut-off
        AlarmFields a;
        a.action = action;
        a.time = FixedNow();
        // The alarm of the first pass stays in the table, which does no harm: the editor is opened
        // on the record just added.
        const uint32_t alarm = AddAlarm(a);
        RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND editor) {
            std::vector<std::string> faults;
            std::string count, cutOff, toolbar;
            // The names are gathered on the UI thread into variables of the script and compared
            // afterwards on the script's side.
            gui::OnUi([&] {
                faults = gui::UnnamedControls(editor);
                count = gui::AccessibleName(GetDlgItem(editor, IDC_AD_COUNT));
                cutOff = gui::AccessibleName(GetDlgItem(editor, IDC_AD_CUTOFF));
                toolbar = gui::AccessibleName(Toolbar(editor));
            });
            // Compared with an empty list rather than by size, so that a failure prints the
            // controls left without a name.
            EXPECT_EQ(std::vector<std::string>(), faults) << "action " << action;
            EXPECT_EQ("Repeat count", count);
            // The same edit serves two purposes and its name must follow the action: seconds of
            // warning for 3, Run File, and minutes until the cut-off for 5, Default Sound.
            EXPECT_EQ(action == 3 ? "Warn seconds" : "CutOff minutes", cutOff);
            EXPECT_EQ("Commands", toolbar);
        });
    }
}

TEST_F(EditorDialogTest, OpeningSetsEditorOpenAndCancelsPendingRequests) {
    uint32_t alarm = AddAlarm("Wake up");
    // A request is left pending before the editor opens; the value read inside the dialog then
    // shows what opening made of it.
    WindowRequest = RequestList;
    bool openSeen = false;
    uint32_t requestSeen = 0;
    RunEditor(alarm, Existing, [&](gui::ModalDriver&, HWND) {
        // Both globals are read on the UI thread while the dialog is up, because after closing
        // EditorOpen has already changed.
        gui::OnUi([&] {
            openSeen = EditorOpen;
            requestSeen = WindowRequest;
        });
    });
    EXPECT_TRUE(openSeen);
    EXPECT_EQ(9u, requestSeen);
    // The flag must be down again as soon as RunEditor has returned.
    EXPECT_FALSE(EditorOpen);
}

}  // namespace
}  // namespace editortest
