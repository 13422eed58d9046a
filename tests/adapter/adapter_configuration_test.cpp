#include "adapter/adapter_configuration.h"
#include "adapter_fixture.h"

#include <gtest/gtest.h>

namespace analyzer::test {
namespace {

// Kept as UTF-8 bytes and turned into QString where used, because several tests expect the same
// two texts.
constexpr char OutdatedText[] = "Операция невозможна! Устаревший тип анализатора.";
constexpr char NotConnectedText[] = "Адаптер не подключен";

struct AdapterOperations : ::testing::Test, AdapterFixture {
    RecordingAdapterView view;
    AdapterConfiguration configuration{session.ForAdapter(), view};

    // The device in its configuration mode, through the window's own button.
    void EnterMode() {
        configuration.EnterConfigurationMode();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's own
        // expectations still run and may fail as well.
        ASSERT_TRUE(session.adapter.ConfigurationMode);
        op.messages.clear();
        device.ClearLog();
    }
    // The first byte of every request, relayed or not, so it also shows the probes (60) that
    // Relayed() is not used for.
    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> commands;
        for (const auto& r : Sent()) {
            commands.push_back(r[0]);
        }
        return commands;
    }
    // The p2 of every register read or write, in order.
    std::vector<uint8_t> RegisterNumbers(uint8_t function) const {
        // The byte is returned as it was sent: {69, 6, 13, 0} gives 13 for function 6, and under
        // letter firmware the same register gives 78, the code of 'N'.
        std::vector<uint8_t> numbers;
        for (const auto& r : Relayed()) {
            if (r[1] == function) {
                numbers.push_back(r[2]);
            }
        }
        return numbers;
    }
    void ExpectOneMessage(const QString& text, DialogType type, const QString& code = {}) {
        // The count is an ASSERT because the lines below index the first message. It also means a
        // test must clear op.messages before each further step it checks with this helper.
        ASSERT_EQ(op.messages.size(), 1u)
            << MessageTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(op.messages[0].text, text);
        EXPECT_EQ(op.messages[0].type, type);
        // Without a code argument the message is expected to carry no code; errors that come from
        // the link or the adapter carry one.
        EXPECT_EQ(op.messages[0].code, code);
        EXPECT_EQ(op.messages[0].buttons, DialogButtons::Ok);
    }
};

TEST_F(AdapterOperations, EnterAndLeaveConfigurationMode) {
    configuration.EnterConfigurationMode();
    // Both directions send 39 and the probe 60 before the relayed request. Sub-function 1 with
    // value 1 switches the mode on, sub-function 2 with value 0 switches it off.
    EXPECT_EQ(Sent(), (std::vector<Request>{{39, 0, 0, 0}, {60, 0, 0, 0}, {69, 1, 0, 1}}));
    EXPECT_TRUE(session.adapter.ConfigurationMode);
    // The session flag is the program's belief and this is the simulated device's own state; both
    // are checked because they can part, as in ReadBackThatDiffers.
    EXPECT_TRUE(device.AdapterConfigurationMode());
    EXPECT_EQ(view.modes, std::vector<bool>{true});
    ExpectOneMessage(QStringLiteral("Режим конфигурирования ПКТ-485А разрешен"),
                     DialogType::Information);

    device.ClearLog();
    op.messages.clear();
    configuration.LeaveConfigurationMode();
    EXPECT_EQ(Sent(), (std::vector<Request>{{39, 0, 0, 0}, {60, 0, 0, 0}, {69, 2, 0, 0}}));
    EXPECT_FALSE(session.adapter.ConfigurationMode);
    EXPECT_FALSE(device.AdapterConfigurationMode());
    EXPECT_EQ(view.modes, (std::vector<bool>{true, false}));
    ExpectOneMessage(QStringLiteral("Режим конфигурирования ПКТ-485А отменен"),
                     DialogType::Information);
}

// A device that did not switch must not turn the window green.
TEST_F(AdapterOperations, EnterWithoutAdapterKeepsTheModeOff) {
    device.SetAdapterConnected(false);
    configuration.EnterConfigurationMode();
    EXPECT_FALSE(session.adapter.ConfigurationMode);
    // The view is not told anything at all, not even that the mode is off.
    EXPECT_TRUE(view.modes.empty());
    ExpectOneMessage(QStringLiteral("21 - нет ответа от устройства RS485 или не подключено"),
                     DialogType::Error, QStringLiteral("87"));
}

TEST_F(AdapterOperations, CheckWithoutConfigurationModeSendsOnlyTheProbe) {
    // The probe comes before the test of the mode, so one request goes out even though the
    // operation is then refused with a warning. Nothing is relayed to the adapter.
    EXPECT_FALSE(configuration.CheckConnection(true, true));
    EXPECT_EQ(Sent(), (std::vector<Request>{{60, 0, 0, 0}}));
    ExpectOneMessage(QStringLiteral("Установите режим конфигурирования!"), DialogType::Warning);

    // Read and Write stop at the same place.
    op.messages.clear();
    device.ClearLog();
    configuration.ReadDevice();
    configuration.WriteSettings(QStringLiteral("1"), QStringLiteral("9600"), QStringLiteral("RTU"));
    // One probe from each of the two calls, and no 69 after either.
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{60, 60}));
    EXPECT_EQ(op.messages.size(), 2u);
}

TEST_F(AdapterOperations, ConnectionCheckTellsWhatItWasAskedFor) {
    EnterMode();
    EXPECT_TRUE(configuration.CheckConnection(true, true));
    // Sub-function 7 is the adapter check itself; it follows the probe once the mode is on.
    EXPECT_EQ(Sent(), (std::vector<Request>{{60, 0, 0, 0}, {69, 7, 0, 0}}));
    ExpectOneMessage(QStringLiteral("Адаптер подключен"), DialogType::Information);

    op.messages.clear();
    // The first argument asks for a message on success and the second for one on failure. Here
    // success stays silent, and below (true, false) keeps a failure silent; the return value tells
    // the outcome either way.
    EXPECT_TRUE(configuration.CheckConnection(false, true));
    EXPECT_TRUE(op.messages.empty());

    device.SetAdapterConnected(false);
    EXPECT_FALSE(configuration.CheckConnection(true, false));
    EXPECT_TRUE(op.messages.empty());
    EXPECT_FALSE(configuration.CheckConnection(true, true));
    ExpectOneMessage(QString::fromUtf8(NotConnectedText), DialogType::Warning);
}

TEST_F(AdapterOperations, NoAdapterConnected) {
    EnterMode();
    device.SetAdapterConnected(false);
    // A line left from an earlier read shows whether the view gets cleared. It must survive,
    // because the read stops at the connection check.
    view.lines << QStringLiteral("earlier");
    configuration.ReadDevice();
    EXPECT_EQ(Sent(), (std::vector<Request>{{60, 0, 0, 0}, {69, 7, 0, 0}}));
    ExpectOneMessage(QString::fromUtf8(NotConnectedText), DialogType::Warning);
    EXPECT_EQ(view.lines, QStringList{QStringLiteral("earlier")});

    op.messages.clear();
    configuration.WriteSettings(QStringLiteral("5"), QStringLiteral("9600"), QStringLiteral("RTU"));
    ExpectOneMessage(QString::fromUtf8(NotConnectedText), DialogType::Warning);
    EXPECT_TRUE(RegisterNumbers(6).empty());
}

// An analyzer that does not know command 60 cannot relay to a device.
TEST_F(AdapterOperations, OutdatedAnalyzerIsRefused) {
    device.SetOldFirmware(true);
    configuration.EnterConfigurationMode();
    // The session stops after the probe: no 69 follows, so the mode is never asked for.
    EXPECT_EQ(Commands(), (std::vector<uint8_t>{39, 60}));
    ExpectOneMessage(QString::fromUtf8(OutdatedText), DialogType::Warning);
    EXPECT_FALSE(session.adapter.ConfigurationMode);

    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs one common type.
    for (auto run : {+[](AdapterConfiguration& c) { c.ReadDevice(); },
                     +[](AdapterConfiguration& c) { c.CheckConnection(true, true); },
                     +[](AdapterConfiguration& c) {
                         // Address and speed are valid numbers on purpose: WriteSettings reports a
                         // bad entry before it sends anything, and the probe would then not be
                         // reached.
                         c.WriteSettings(QStringLiteral("1"), QStringLiteral("1200"), {});
                     }}) {
        op.messages.clear();
        device.ClearLog();
        run(configuration);
        EXPECT_EQ(Commands(), std::vector<uint8_t>{60});
        // The mode is off here too, yet the message is about the outdated analyzer, so that test
        // comes before the one for the mode.
        ExpectOneMessage(QString::fromUtf8(OutdatedText), DialogType::Warning);
    }
}

// A silent analyzer is reported once, not called outdated as well.
TEST_F(AdapterOperations, LinkFailureIsShownOnce) {
    EnterMode();
    device.SetNoReply(true);
    configuration.ReadDevice();
    ExpectOneMessage(QStringLiteral("Нет связи через СОМ порт."), DialogType::Error,
                     QStringLiteral("6"));
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(AdapterOperations, ReadShowsTheDevice) {
    EnterMode();
    configuration.ReadDevice();
    EXPECT_TRUE(op.messages.empty()) << MessageTexts().join(QStringLiteral(" | ")).toStdString();

    // Check, version and type; check and version again; then each register after its probe.
    std::vector<uint8_t> functions;
    for (const auto& r : Relayed()) {
        functions.push_back(r[1]);
    }
    std::vector<uint8_t> expected{7, 0x21, 0x24, 7, 0x21};
    // Adds fourteen elements of value 3, one read for each register. With the five before them
    // that makes 19 relayed requests.
    expected.insert(expected.end(), 14, 3);
    EXPECT_EQ(functions, expected);
    EXPECT_EQ(RegisterNumbers(3),
              (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    const auto commands = Commands();
    // 17 probes for 19 relayed requests: each register read has its own, while the five requests
    // before them share three.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 60), 2 + 1 + 14);

    // Fourteen registers become seven lines, since speed, serial number, date and version each
    // take several registers.
    EXPECT_EQ(view.lines, (QStringList{
                              QStringLiteral("Устройство\t\tПКТ-485А"),
                              QStringLiteral("Сетевой адрес\t\t1"),
                              QStringLiteral("Скорость обмена\t\t9600"),
                              QStringLiteral("Серийный номер\t\t12345"),
                              QStringLiteral("Дата выпуска\t\t15/06/2021"),
                              QStringLiteral("Версия ПО\t\t12.04.11"),
                              QStringLiteral("Обмен данными\t\tRTU"),
                          }));
    EXPECT_EQ(view.clears, 1);
    // The maximum is the index of the last register, 13. The position starts at 0, reaches 13 and
    // goes back to 0 when the read is over.
    EXPECT_EQ(view.progressMax, 13);
    EXPECT_EQ(view.positions.front(), 0);
    EXPECT_EQ(view.positions.back(), 0);
    EXPECT_EQ(*std::max_element(view.positions.begin(), view.positions.end()), 13);
    EXPECT_EQ(session.adapter.FirmwareVersion, 120411u);
}

TEST_F(AdapterOperations, RegistersAsTheDeviceHoldsThem) {
    // Holds only what cannot be computed simply from the registers; the loop works out address and
    // speed itself.
    struct Case {
        sim::AdapterRegisters registers;
        uint8_t type;
        const char* device;
        const char* serial;
        const char* made;
        const char* mode;
    };
    // Registers 1 and 2 are the speed, high byte first: 0xE1, 0 is 225 * 256 = 57600. Registers 3
    // to 6 are the serial number in the same order: 0, 1, 0, 0 is 65536, and 7 is padded to 0007.
    // Registers 7 to 9 are year, month and day: 12, 3, 9 is 09/03/2012. In register 13 only 1
    // reads as RTU here; both 0 and 7 give ASCII. Type 9 has no name and leaves the first line's
    // value blank.
    const Case cases[] = {
        {{200, 0, 0x96, 0, 0, 0, 7, 12, 3, 9, 12, 4, 11, 0},
         2,
         "ПКТ-485В",
         "0007",
         "09/03/2012",
         "ASCII"},
        {{3, 0xE1, 0, 0, 1, 0, 0, 5, 3, 9, 12, 4, 11, 7},
         3,
         "ПКТ-485Б",
         "65536",
         "09/03/2005",
         "ASCII"},
        {{3, 0xE1, 0, 0, 1, 0, 0, 5, 3, 9, 12, 4, 11, 1}, 9, "", "65536", "09/03/2005", "RTU"},
    };
    EnterMode();
    for (const Case& c : cases) {
        device.SetAdapterRegisters(c.registers);
        device.SetAdapterType(c.type);
        configuration.ReadDevice();
        const auto n = [](int v) {
            return QString::number(v);
        };
        const auto& r = c.registers;
        // The whole list is compared, so lines left from the previous case would fail the next
        // one.
        EXPECT_EQ(view.lines,
                  (QStringList{
                      QStringLiteral("Устройство\t\t") + QString::fromUtf8(c.device),
                      QStringLiteral("Сетевой адрес\t\t") + n(r[0]),
                      QStringLiteral("Скорость обмена\t\t") + n(r[1] * 256 + r[2]),
                      QStringLiteral("Серийный номер\t\t") + QString::fromUtf8(c.serial),
                      QStringLiteral("Дата выпуска\t\t") + QString::fromUtf8(c.made),
                      QStringLiteral("Версия ПО\t\t12.04.11"),
                      QStringLiteral("Обмен данными\t\t") + QString::fromUtf8(c.mode),
                  }));
    }
    EXPECT_TRUE(op.messages.empty());
}

// Firmware before 120411 numbers the registers A to N; before 111121 it is refused.
TEST_F(AdapterOperations, FirmwareDecidesHowRegistersAreNamed) {
    EnterMode();
    // 111121 is the lowest version accepted. It still uses letters, so the fourteen registers run
    // from 'A' (65) to 'N' (78).
    device.SetAdapterFirmware(111121);
    configuration.ReadDevice();
    EXPECT_EQ(RegisterNumbers(3).size(), 14u);
    EXPECT_EQ(RegisterNumbers(3).front(), 'A');
    EXPECT_EQ(RegisterNumbers(3).back(), 78);
    EXPECT_EQ(view.lines.value(5), QStringLiteral("Версия ПО\t\t11.11.21"));
    EXPECT_TRUE(op.messages.empty());

    device.ClearLog();
    // 120411 is the first version with plain numbers, so the last register is 13 again.
    device.SetAdapterFirmware(120411);
    configuration.ReadDevice();
    EXPECT_EQ(RegisterNumbers(3).back(), 13);

    // 111120 lies just under the limit. 90101 has five digits and checks that its first part is
    // shown with a leading zero, as 09.
    for (uint32_t firmware : {111120u, 90101u}) {
        device.ClearLog();
        op.messages.clear();
        device.SetAdapterFirmware(firmware);
        configuration.ReadDevice();
        ExpectOneMessage(QStringLiteral("Версия ПО подключенного ПКТ-485А[") +
                             AdapterFirmwareText(firmware) +
                             QStringLiteral("]$не поддерживает выполнение требуемых операций."),
                         DialogType::Warning);
        EXPECT_TRUE(RegisterNumbers(3).empty());
        // The refused version is not kept for the letter rule.
        EXPECT_EQ(session.adapter.FirmwareVersion, 120411u);
    }
    // Messages are cleared at the start of each round, so this is the one for 90101. Its text is
    // written out in full, which checks the version format without relying on AdapterFirmwareText.
    EXPECT_EQ(op.messages[0].text,
              QStringLiteral("Версия ПО подключенного ПКТ-485А[09.01.01]$не поддерживает "
                             "выполнение требуемых операций."));
}

TEST_F(AdapterOperations, TypeQueryExceptions) {
    const std::pair<int, const char*> cases[] = {
        {1, "1 - некорректная функция (не поддерживается Устройством)"},
        {2, "Номер ошибки не определен."},
        {3, "3 - не подключен индикатор коррозионных процессов"},
        {4, "4 - верификация микросхемы ПЗУ Устройства выявила ошибки (режим конфигурирования)"},
        {5, "5 - заданная скорость обмена не поддерживается Устройством (режим "
            "конфигурирования)"},
        {6, "6 - данный тип индикатора не обслуживается"},
        {7, "7 – индикатор коррозионных процессов не инициализирован"},
        {10, "10 — регистр имеет статус «только для чтения»"},
        {11, "11 — регистр недоступен (зарезервирован)"},
        {12, "12 — запрошено слишком много регистров"},
        {13, "13 — недопустимый адрес регистра"},
        {21, "21 - нет ответа от устройства RS485 или не подключено"},
        {22, "22 - ошибка КС при обмене с RS485"},
        {23, "23 - устройство RS485 не определено"},
        {24, "24 - адаптер не готов для приема"},
        {25, "25 - адаптер не готов для передачи"},
        {26, "26 - команда адаптером не опознана"},
    };
    EnterMode();
    for (const auto& [code, text] : cases) {
        op.messages.clear();
        device.ClearLog();
        device.SetAdapterTypeException(code);
        view.lines = QStringList{QStringLiteral("earlier")};
        configuration.ReadDevice();
        SCOPED_TRACE(code);
        ExpectOneMessage(QString::fromUtf8(text), DialogType::Error,
                         QString::number(AdapterExceptionLinkError(static_cast<uint8_t>(code))));
        EXPECT_TRUE(view.lines.isEmpty());
        EXPECT_TRUE(RegisterNumbers(3).empty());
        EXPECT_EQ(session.link.LinkError(), 0);
    }
    EXPECT_EQ(op.messages[0].code, QStringLiteral("90"));
}

// An exception's code is no register value, no firmware number and no switched mode.
TEST_F(AdapterOperations, ExceptionsOfTheOtherSubFunctionsEndTheOperation) {
    EnterMode();
    device.SetAdapterException(3, 22);
    configuration.ReadDevice();
    ExpectOneMessage(QStringLiteral("22 - ошибка КС при обмене с RS485"), DialogType::Error,
                     QStringLiteral("88"));
    EXPECT_EQ(view.lines, QStringList{QStringLiteral("Устройство\t\tПКТ-485А")});
    EXPECT_EQ(RegisterNumbers(3), std::vector<uint8_t>{0});
    device.SetAdapterException(3, -1);

    op.messages.clear();
    device.SetAdapterException(0x21, 26);
    configuration.ReadDevice();
    ExpectOneMessage(QStringLiteral("26 - команда адаптером не опознана"), DialogType::Error,
                     QStringLiteral("90"));
    EXPECT_EQ(session.adapter.FirmwareVersion, 120411u); // from the read before
    device.SetAdapterException(0x21, -1);

    op.messages.clear();
    device.SetAdapterException(2, 4);
    configuration.LeaveConfigurationMode();
    ExpectOneMessage(QStringLiteral("4 - верификация микросхемы ПЗУ Устройства выявила ошибки "
                                    "(режим конфигурирования)"),
                     DialogType::Error, QStringLiteral("93"));
    EXPECT_TRUE(session.adapter.ConfigurationMode);
    EXPECT_EQ(session.link.LinkError(), 0);
}

TEST_F(AdapterOperations, WriteChangesTheSettings) {
    EnterMode();
    // Each value is chosen for how it splits into bytes: a register holds one byte, so 300 goes
    // out as 300 - 256 = 44, and 57600 goes out as 225 and 0.
    configuration.WriteSettings(QStringLiteral("300"), QStringLiteral("57600"),
                                QStringLiteral("ASCII"));
    ExpectOneMessage(QStringLiteral("Конфигурирование завершено успешно."),
                     DialogType::Information);
    std::vector<Request> writes;
    // Whole requests are collected here, because RegisterNumbers drops the value in the last byte.
    for (const auto& r : Relayed()) {
        if (r[1] == 6) {
            writes.push_back(r);
        }
    }
    // Only four of the fourteen registers are written: address, both speed bytes and the exchange
    // mode, where ASCII is 0.
    EXPECT_EQ(writes, (std::vector<Request>{
                          {69, 6, 0, 44}, {69, 6, 1, 225}, {69, 6, 2, 0}, {69, 6, 13, 0}}));
    // The same four registers are read back to confirm the write. Four writes and four reads match
    // the progress maximum of 8.
    EXPECT_EQ(RegisterNumbers(3), (std::vector<uint8_t>{0, 1, 2, 13}));
    EXPECT_EQ(view.lines, QStringList{QStringLiteral("Устройство\t\tПКТ-485А")});
    EXPECT_EQ(view.progressMax, 8);
    EXPECT_EQ(*std::max_element(view.positions.begin(), view.positions.end()), 8);
    EXPECT_EQ(view.positions.back(), 0);

    // Looks at the simulated device directly, so the test does not depend on the program's own
    // read-back.
    const auto registers = device.GetAdapterRegisters();
    EXPECT_EQ(registers[0], 44);
    EXPECT_EQ(registers[1], 225);
    EXPECT_EQ(registers[2], 0);
    EXPECT_EQ(registers[13], 0);

    // A later read shows what was written.
    op.messages.clear();
    configuration.ReadDevice();
    EXPECT_EQ(view.lines.value(1), QStringLiteral("Сетевой адрес\t\t44"));
    EXPECT_EQ(view.lines.value(2), QStringLiteral("Скорость обмена\t\t57600"));
    EXPECT_EQ(view.lines.value(6), QStringLiteral("Обмен данными\t\tASCII"));
}

TEST_F(AdapterOperations, WriteUnderLetterFirmware) {
    EnterMode();
    device.SetAdapterFirmware(111121);
    configuration.WriteSettings(QStringLiteral("17"), QStringLiteral("19200"),
                                QStringLiteral("RTU"));
    ExpectOneMessage(QStringLiteral("Конфигурирование завершено успешно."),
                     DialogType::Information);
    // The letters stand for registers 0, 1, 2 and 13. Only the request changes: the device's
    // register array keeps its numeric indexes.
    EXPECT_EQ(RegisterNumbers(6), (std::vector<uint8_t>{'A', 'B', 'C', 'N'}));
    const auto registers = device.GetAdapterRegisters();
    EXPECT_EQ(registers[0], 17);
    // 19200 is 75 * 256, so the low byte is 0.
    EXPECT_EQ(registers[1] * 256 + registers[2], 19200);
    EXPECT_EQ(registers[13], 1);
}

// A typing slip is reported before anything goes to the analyzer.
TEST_F(AdapterOperations, EntriesThatAreNotNumbersSendNothing) {
    EnterMode();
    view.lines << QStringLiteral("earlier");
    // Taken before both calls, to show that neither of them changed a register.
    const auto before = device.GetAdapterRegisters();
    configuration.WriteSettings(QStringLiteral("25x"), QStringLiteral("9600"),
                                QStringLiteral("RTU"));
    ExpectOneMessage(QStringLiteral("Адрес «25x» не является целым десятичным числом."),
                     DialogType::Error);
    op.messages.clear();
    // The address is valid this time, so that the check gets as far as the speed.
    configuration.WriteSettings(QStringLiteral("25"), QString(), QStringLiteral("RTU"));
    ExpectOneMessage(QStringLiteral("Скорость «» не является целым десятичным числом."),
                     DialogType::Error);
    // The log was not cleared between the two calls, so this covers both: not even the probe was
    // sent.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(device.GetAdapterRegisters(), before);
    EXPECT_EQ(view.lines, QStringList{QStringLiteral("earlier")});
}

// The device left its configuration mode behind the program's back (unplugged and plugged in
// again): it refuses the writes, and the read-back tells.
TEST_F(AdapterOperations, ReadBackThatDiffers) {
    EnterMode();
    // Reconnecting leaves the simulated device out of its mode while the session flag stays on.
    // The program's own checks therefore pass and the writes are sent.
    device.SetAdapterConnected(false);
    device.SetAdapterConnected(true);
    const auto before = device.GetAdapterRegisters();
    // All three settings differ from the 1, 9600 and RTU of a fresh device, so registers left as
    // they were cannot pass for a successful write.
    configuration.WriteSettings(QStringLiteral("44"), QStringLiteral("57600"),
                                QStringLiteral("ASCII"));
    ExpectOneMessage(QStringLiteral("Ошибка конфигурирования."), DialogType::Error);
    // All four writes go out and all four registers are read back; the failure shows only in the
    // comparison, not in the replies to the writes.
    EXPECT_EQ(RegisterNumbers(6).size(), 4u);
    EXPECT_EQ(RegisterNumbers(3).size(), 4u);
    EXPECT_EQ(device.GetAdapterRegisters(), before);
    // The progress goes back to 0 after a failed write too.
    EXPECT_EQ(view.positions.back(), 0);
}

} // namespace
} // namespace analyzer::test
