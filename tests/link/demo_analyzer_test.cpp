#include "link/analyzer_commands.h"
#include "shell/demo_analyzer.h"

#include "link_fixture.h"
#include "recording_link_view.h"

#include <gtest/gtest.h>

namespace analyzer::test {
namespace {

// The demo analyzer is the rig's only port; the rig's own simulated one stays off the line.
class DemoAnalyzerTest : public ::testing::Test, protected LinkRig<> {};

TEST_F(DemoAnalyzerTest, TheFirstExchangeFindsTheDemoAnalyzerByThePortSearch) {
    RecordingLinkView view;
    session.link.SetView(&view);

    DemoAnalyzer demo;
    QString error;
    ASSERT_TRUE(demo.Start(session.link, &error)) << error.toStdString();
    EXPECT_EQ(demo.PortName(), QStringLiteral("COM1"));
    EXPECT_EQ(session.link.Port().PortTable[0], QStringLiteral("COM1"));

    session.link.Exchange(Cmd::ReadSerialNumber, 0, 0, 0, 4, 100, 200);
    ASSERT_EQ(session.link.LinkError(), 0);
    EXPECT_EQ(session.link.Reply24(), demo.SerialNumber());
    EXPECT_TRUE(view.log.contains(QStringLiteral("find show")));
    EXPECT_EQ(view.portCaption, QStringLiteral("COM1 (демо)"));
    EXPECT_EQ(session.settings.Port, 1);
    // A port of this run only: the port map file does not keep it.
    EXPECT_FALSE(ports.dir.exists(QStringLiteral("Analyzer.ports")));

    // It holds sample indicators: the analyzer reports active records.
    session.link.Exchange(Cmd::ReadActiveRecordCount, 0, 0, 0, 4, 200, 200);
    EXPECT_EQ(session.link.ReplyBuffer()[2] * 256 + session.link.ReplyBuffer()[3],
              DemoAnalyzer::SampleIndicators);
}

} // namespace
} // namespace analyzer::test
