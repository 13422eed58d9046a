#include "link/analyzer_identity_commands.h"

#include "link_fixture.h"

#include <gtest/gtest.h>

namespace analyzer::test {
namespace {

class IdentityCommandsTest : public ::testing::Test, protected LinkRig<> {
protected:
    IdentityCommandsTest() {
        Serve();
        session.settings.Port = 1;
    }
};

TEST_F(IdentityCommandsTest, SoftwareVersionAsTwoDigitParts) {
    device.SetFirmwareVersion(12, 7, 23);
    ShowSoftwareVersion(session.link, op);
    EXPECT_EQ(op.statuses, QStringList{QStringLiteral("Версия ПО анализатора 12.07.23")});

    device.SetFirmwareVersion(1, 2, 3);
    ShowSoftwareVersion(session.link, op);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Версия ПО анализатора 01.02.03"));

    // An old analyzer does not know the command: said so, status unchanged.
    device.SetOldFirmware(true);
    ShowSoftwareVersion(session.link, op);
    EXPECT_EQ(op.statuses.size(), 2);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Команда анализатором не опознана!"));
}

TEST_F(IdentityCommandsTest, SerialNumberWithTheDateOfManufactureWhereItIsKnown) {
    device.SetSerialNumber(70001);
    device.Handle({46, 21, 3, 5}); // made on 5 March 2021
    ShowAnalyzerNumber(session.link, op);
    EXPECT_EQ(op.statuses.last(), QStringLiteral("Серийный номер анализатора 70001 | 5/03/2021"));
    EXPECT_TRUE(op.messages.empty());

    // An analyzer without command 47: the message, and the status stays as it was.
    device.SetNotRecognised({47});
    ShowAnalyzerNumber(session.link, op);
    EXPECT_EQ(op.statuses.size(), 1);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Команда анализатором не опознана!"));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(IdentityCommandsTest, NoAnalyzerShowsTheLinkErrorAndLeavesNonePending) {
    server.Vanish();
    ShowAnalyzerNumber(session.link, op);
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].code, QStringLiteral("86"));
    EXPECT_TRUE(op.statuses.isEmpty());
    EXPECT_EQ(session.link.LinkError(), 0);
}

} // namespace
} // namespace analyzer::test
