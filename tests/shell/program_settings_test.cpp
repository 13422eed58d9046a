/*
 * Checks how program settings turn into KEY=value text and back, in memory and through a file.
 * Several tests compare the whole text, since SettingsText shows eighteen settings at once and so
 * exposes one that changed by accident. Parsing is laid over an object that already holds the
 * defaults, so a number that is absent or malformed leaves its field alone.
 */
#include "app/program_settings.h"
#include "support/temp_program_dir.h"

#include <gtest/gtest.h>

namespace analyzer {
namespace {

TEST(ProgramSettings, WritesTheEighteenLinesInOrder) {
    ProgramSettings s;
    // The lines PORT=3, WINDOWSTATE=1 and FlagOldConnect=TRUE come from these assignments; the
    // other fifteen are defaults, so changing a default means changing this text too.
    s.Port = 3;
    s.FlagOldConnect = true;
    s.WindowStateValue = 1;
    const QByteArray expected = "FORMCOLOR=8103047\n"
                                "GRIDCOLOR=8706451\n"
                                "FONTCOLOR=1118223\n"
                                "PROGRESSBARCOLOR=255\n"
                                "WINDOWSTATE=1\n"
                                "WINDOWTOP=5\n"
                                "WINDOWHEIGHT=640\n"
                                "WINDOWWIDTH=800\n"
                                "WINDOWLEFT=5\n"
                                "COLORNORM=8706451\n"
                                "COLORERR=5859801\n"
                                "COLORBACK=16577999\n"
                                "COLORNEW=9362391\n"
                                "COLORALL=255\n"
                                "NEXTNUMANAL=0\n"
                                "PORT=3\n"
                                "FlagVirtualSpeed=FALSE\n"
                                "FlagOldConnect=TRUE\n";
    EXPECT_EQ(s.SettingsText(), expected);

    test::TempProgramDir dir;
    QString error;
    ASSERT_TRUE(SaveSettingsFile(s, dir.file("Analyzer.ini"), &error)) << error.toStdString();
    EXPECT_EQ(dir.read("Analyzer.ini"), expected);
    // Writing the loaded settings again must give the same bytes, which catches a key that is
    // saved but not read back if its value differs from the default, as PORT=3 does.
    EXPECT_EQ(LoadSettingsFile(dir.file("Analyzer.ini")).SettingsText(), expected);
}

TEST(ProgramSettings, OnlyAPortLineKeepsEveryOtherDefault) {
    ProgramSettings s;
    s.ApplySettingsText("PORT=3\n");
    ProgramSettings expected;
    expected.Port = 3;
    EXPECT_EQ(s.SettingsText(), expected.SettingsText());
}

TEST(ProgramSettings, ToleratesWhatPeopleAndOtherSystemsWrite) {
    struct Case {
        const char* text;
        int32_t port;
        bool oldConnect;
        uint32_t formColor;
        int32_t width;
    };
    // Numbers are taken whole or not at all: 12x does not become 12, 99999999999 is beyond 32
    // bits, and ==900 leaves =900 as the value. Flags have no such fallback: true is accepted
    // whatever its case, while 1 or nothing gives false.
    const Case cases[] = {
        {"FlagOldConnect=true\n", 0, true, 8103047, 800},
        {"FlagOldConnect=TrUe\r\n", 0, true, 8103047, 800},
        {"FlagOldConnect=1\n", 0, false, 8103047, 800},
        {"FlagOldConnect=\n", 0, false, 8103047, 800},
        // A line belongs to a key when it contains the key's text.
        {"  my PORT=7\n", 7, false, 8103047, 800},
        {"PORT=7\r\nWINDOWWIDTH=1024\r\n", 7, false, 8103047, 1024},
        // Malformed values keep the default.
        {"PORT=seven\nFORMCOLOR=12x\nWINDOWWIDTH=\n", 0, false, 8103047, 800},
        {"PORT=300\n", 0, false, 8103047, 800},
        {"FORMCOLOR=99999999999\n", 0, false, 8103047, 800},
        {"FORMCOLOR=255\nno key here\n=\n", 0, false, 255, 800},
        // The value is what follows the first "=".
        {"WINDOWWIDTH==900\n", 0, false, 8103047, 800},
    };
    for (const auto& c : cases) {
        ProgramSettings s;
        s.ApplySettingsText(c.text);
        EXPECT_EQ(s.Port, c.port) << c.text;
        EXPECT_EQ(s.FlagOldConnect, c.oldConnect) << c.text;
        EXPECT_EQ(s.FormColor, c.formColor) << c.text;
        EXPECT_EQ(s.WindowWidth, c.width) << c.text;
    }
}

TEST(ProgramSettings, AFlagSetEarlierIsClearedByALaterLine) {
    ProgramSettings s;
    // The second line must write false, not merely fail to write true; otherwise the TRUE from the
    // first would remain.
    s.ApplySettingsText("FlagVirtualSpeed=TRUE\nFlagVirtualSpeed=no\n");
    EXPECT_FALSE(s.FlagVirtualSpeed);
}

TEST(ProgramSettings, MissingFileGivesTheDefaults) {
    test::TempProgramDir dir;
    EXPECT_EQ(LoadSettingsFile(dir.file("Analyzer.ini")).SettingsText(),
              ProgramSettings{}.SettingsText());
}

} // namespace
} // namespace analyzer
