#include "sim/analyzer_device.h"

#include "link/protocol_adapter.h"
#include "sim/device_state.h"
#include "sim/sample_data.h"
#include "util/atomic_file.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace analyzer::sim {

namespace {

// Spaces go in first and the literal over them, so whatever the literal does not cover stays
// blank. The literal must fit the reply, since the copy has no bound of its own.
std::array<uint8_t, ReplyLength::Identification> DefaultIdentification() {
    std::array<uint8_t, ReplyLength::Identification> reply{};
    reply.fill(' ');
    std::copy(IdentificationLiteral.begin(), IdentificationLiteral.end(), reply.begin());
    return reply;
}

// Commands that came with the software of 12.07.23 and the newer transfer-buffer commands;
// an analyzer of the old command set does not know them.
bool IsNewerCommand(uint8_t command) {
    switch (command) {
    case Cmd::StoreTransferByteNew:
    case Cmd::ReadTransferByteNew:
    case Cmd::WriteIndicatorNew:
    case Cmd::ReadIndicatorByteNew:
        return true;
    default:
        // Everything from the software version command up counts as newer, except identification,
        // so an analyzer with the old command set can still be found.
        return command >= Cmd::ReadSoftwareVersion && command != Cmd::Identify;
    }
}

// spared: the request is one an aimed fault lets pass (an occurrence before the chosen one).
Reply Dispatch(DeviceState& state, const Request& request, bool spared) {
    const uint8_t command = request[0];
    // Refusals come before any handler sees the request, so a refused command changes nothing.
    // With a skip of 2, the first two aimed requests for a command in the not-recognised set are
    // spared and the third is refused; the old command set refuses regardless of that count.
    if ((state.notRecognised.contains(command) && !spared) ||
        (state.oldFirmware && IsNewerCommand(command))) {
        return NotRecognisedReply(command);
    }
    if (command == Cmd::Identify) {
        // All four bytes must match; the same command byte with other bytes after it is refused
        // below.
        if (request == IdentificationRequest) {
            return Reply(state.identification.begin(), state.identification.end());
        }
        return NotRecognisedReply(command);
    }
    // The first family whose result holds a value settles the reply, so the order matters if two
    // of them ever take the same command. A result without a value passes the request on.
    for (auto* family : {HandleMemoryCommand, HandleSettingsCommand, HandleIndicatorCommand,
                         HandleAdapterCommand}) {
        if (auto reply = family(state, request)) {
            return *reply;
        }
    }
    return NotRecognisedReply(command);
}

} // namespace

// The common four-byte reply: the command is echoed first, then three bytes of data.
Reply DataReply(uint8_t command, uint8_t b1, uint8_t b2, uint8_t b3) {
    return Reply{command, b1, b2, b3};
}

Reply NotRecognisedReply(uint8_t command) {
    return DataReply(command, NotRecognisedByte, NotRecognisedByte, NotRecognisedByte);
}

// High byte first: bytes 2 and 5 give 2 * 256 + 5 = 517. The result can reach 65535, so whoever
// uses it as an index must check the range.
int PageOf(const Request& request) {
    return request[1] * 256 + request[2];
}

// The same two bytes as in PageOf, read here as a memory address; the upper half of the possible
// values lies past the 32768 bytes of memory.
int AddressOf(const Request& request) {
    return request[1] * 256 + request[2];
}

// The memory keeps numbers high byte first. Nothing is checked here: both at and at + 1 must lie
// inside the memory.
uint32_t DeviceState::Read16(int at) const {
    return static_cast<uint32_t>(memory[static_cast<size_t>(at)] << 8 |
                                 memory[static_cast<size_t>(at + 1)]);
}

// The top byte comes first and Read16 gives the other two: 0x01, 0x87, 0x1B is 0x01871B, or
// 100123.
uint32_t DeviceState::Read24(int at) const {
    return static_cast<uint32_t>(memory[static_cast<size_t>(at)] << 16) | Read16(at + 1);
}

// The casts keep the low 16 bits and drop the rest, which Write24 relies on when it passes its
// whole value.
void DeviceState::Write16(int at, uint32_t value) {
    memory[static_cast<size_t>(at)] = static_cast<uint8_t>(value >> 8);
    memory[static_cast<size_t>(at + 1)] = static_cast<uint8_t>(value);
}

// Bits above the 24th are lost without notice.
void DeviceState::Write24(int at, uint32_t value) {
    memory[static_cast<size_t>(at)] = static_cast<uint8_t>(value >> 16);
    Write16(at + 1, value);
}

AnalyzerDevice::AnalyzerDevice() : state_(std::make_unique<DeviceState>()) {
    // The host's clock serves until SetTimeSource puts another function in its place.
    state_->now = [] {
        return QDateTime::currentDateTime();
    };
    state_->identification = DefaultIdentification();
    state_->Write24(MemoryAddress::SerialNumber, DefaultSerialNumber);
    // A delivered adapter: address 1, 9600 baud, RTU, serial 12345, made 15.06.2021.
    state_->adapter.registers = {1, 0x25, 0x80, 0, 0, 0x30, 0x39, 21, 6, 15, 0, 0, 0, 1};
    // Comes after the registers are filled, because the firmware also shows in registers 10 to 12,
    // which the list above leaves at zero.
    SetAdapterFirmwareState(state_->adapter, 120411);
}

// Defined here because the header only declares DeviceState, and unique_ptr needs the whole type
// to delete it.
AnalyzerDevice::~AnalyzerDevice() = default;

std::vector<uint8_t> AnalyzerDevice::Handle(const std::array<uint8_t, 4>& request) {
    // Copied under the lock and called outside it. A callback replaced from another thread may
    // therefore still run once for a request already under way, so what it refers to must live
    // until no such request is left.
    std::function<void(const Request&, size_t)> listener;
    ReplySource source;
    std::function<void(const Request&, std::span<const uint8_t>)> replyListener;
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        // Logged before the faults are looked at, so requests that get no answer appear in the log
        // too.
        state_->log.push_back(request);
        DeviceState& s = *state_;
        // An empty set aims at every command.
        const bool targeted = s.faultCommands.empty() || s.faultCommands.contains(request[0]);
        // The count goes up only for aimed requests, since the test stops early for the others.
        // With faultSkip 2, the counts 0 and 1 pass and the third request, seen at 2, is the first
        // to be struck.
        const bool strikes = targeted && s.faultTargetsSeen++ >= s.faultSkip;
        // A request that is met with silence never reaches Dispatch, so it has no effect on the
        // device either. The silentTo set works on its own, whatever the aim and the count say.
        if (!(s.noReply && strikes) && !s.silentTo.contains(request[0])) {
            reply = Dispatch(s, request, targeted && !strikes);
            // Only the reply is cut; the command has already taken effect. A limit of 0 leaves no
            // bytes at all, and a reply no longer than the limit goes out whole.
            if (strikes && s.stallAfter >= 0 && reply.size() > static_cast<size_t>(s.stallAfter)) {
                reply.resize(static_cast<size_t>(s.stallAfter));
            }
        }
        listener = state_->listener;
        source = state_->replySource;
        replyListener = state_->replyListener;
    }
    // The source is asked even when the reply is empty, so it can put bytes where a fault had left
    // silence.
    if (source) {
        reply = source(request, std::move(reply));
    }
    // Both listeners come after the source, so they are told what is really sent and not what the
    // device first made.
    if (listener) {
        listener(request, reply.size());
    }
    if (replyListener) {
        replyListener(request, reply);
    }
    return reply;
}

std::vector<std::array<uint8_t, 4>> AnalyzerDevice::RequestLog() const {
    std::lock_guard lock(mutex_);
    return state_->log;
}

void AnalyzerDevice::ClearLog() {
    std::lock_guard lock(mutex_);
    state_->log.clear();
}

void AnalyzerDevice::SetRequestListener(
    std::function<void(const Request&, size_t replyLength)> listener) {
    std::lock_guard lock(mutex_);
    state_->listener = std::move(listener);
}

void AnalyzerDevice::SetReplyListener(
    std::function<void(const Request&, std::span<const uint8_t> reply)> listener) {
    std::lock_guard lock(mutex_);
    state_->replyListener = std::move(listener);
}

std::array<uint8_t, 32768> AnalyzerDevice::Memory() const {
    std::lock_guard lock(mutex_);
    return state_->memory;
}

void AnalyzerDevice::SetMemory(const std::array<uint8_t, 32768>& image) {
    std::lock_guard lock(mutex_);
    state_->memory = image;
}

bool AnalyzerDevice::LoadImage(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        }
        return false;
    }
    // One byte more than an image tells a longer file from a whole one.
    const QByteArray bytes = file.read(static_cast<qint64>(sizeof(MemoryImage)) + 1);
    if (bytes.size() != static_cast<qsizetype>(sizeof(MemoryImage))) {
        if (error != nullptr) {
            *error = file.error() != QFileDevice::NoError
                         ? QStringLiteral("%1: %2").arg(path, file.errorString())
                         : QStringLiteral("%1: не образ памяти (в файле должно быть ровно 32768 "
                                          "байт)")
                               .arg(path);
        }
        return false;
    }
    MemoryImage image;
    std::memcpy(image.data(), bytes.constData(), image.size());
    SetMemory(image);
    return true;
}

bool AnalyzerDevice::SaveImage(const QString& path, QString* error) const {
    // Works on a copy taken under the lock, so requests are not held up while the disk is written
    // and the image is of one moment.
    const MemoryImage image = Memory();
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()),
                           static_cast<qsizetype>(image.size()));
    return WriteFileAtomically(path, bytes, error);
}

// The firmware version set at this moment is passed along, so SetFirmwareVersion must be called
// first if the sample is to use it.
void AnalyzerDevice::FillSample(int indicatorCount, uint32_t seed) {
    std::lock_guard lock(mutex_);
    FillSampleMemory(state_->memory, indicatorCount, seed, state_->firmwareVersion);
}

// The number has no field of its own but is read from the memory, so SetMemory and LoadImage
// change it too.
uint32_t AnalyzerDevice::SerialNumber() const {
    std::lock_guard lock(mutex_);
    return state_->Read24(MemoryAddress::SerialNumber);
}

// Kept to three bytes: 0x1000001 is stored as 1. Call it after loading an image, which would
// otherwise overwrite the number.
void AnalyzerDevice::SetSerialNumber(uint32_t number) {
    std::lock_guard lock(mutex_);
    state_->Write24(MemoryAddress::SerialNumber, number & 0xFFFFFF);
}

void AnalyzerDevice::SetFirmwareVersion(uint8_t day, uint8_t month, uint8_t year) {
    std::lock_guard lock(mutex_);
    state_->firmwareVersion = {day, month, year};
}

void AnalyzerDevice::SetBatteryMillivolts(uint16_t millivolts) {
    std::lock_guard lock(mutex_);
    state_->batteryMillivolts = millivolts;
}

void AnalyzerDevice::SetTimeSource(std::function<QDateTime()> now) {
    std::lock_guard lock(mutex_);
    state_->now = std::move(now);
}

QDateTime AnalyzerDevice::ClockTime() const {
    std::lock_guard lock(mutex_);
    return state_->ClockTime();
}

void AnalyzerDevice::SetIndicatorConnected(bool connected) {
    std::lock_guard lock(mutex_);
    state_->indicator.connected = connected;
}

bool AnalyzerDevice::IndicatorConnected() const {
    std::lock_guard lock(mutex_);
    return state_->indicator.connected;
}

void AnalyzerDevice::SetIndicatorMemory(const IndicatorMemory& memory) {
    std::lock_guard lock(mutex_);
    state_->indicator.memory = memory;
}

IndicatorMemory AnalyzerDevice::GetIndicatorMemory() const {
    std::lock_guard lock(mutex_);
    return state_->indicator.memory;
}

void AnalyzerDevice::SetIndicatorType(uint8_t high, uint8_t low) {
    std::lock_guard lock(mutex_);
    state_->indicator.typeHigh = high;
    state_->indicator.typeLow = low;
}

bool AnalyzerDevice::ProgrammingMode() const {
    std::lock_guard lock(mutex_);
    return state_->programmingMode;
}

IndicatorMemory AnalyzerDevice::TransferBuffer() const {
    std::lock_guard lock(mutex_);
    return state_->transferBuffer;
}

void AnalyzerDevice::SetAdapterConnected(bool connected) {
    std::lock_guard lock(mutex_);
    state_->adapter.connected = connected;
    // The mode is cleared on unplugging, so an adapter plugged in again starts outside it.
    if (!connected) {
        state_->adapter.configurationMode = false;
    }
}

bool AnalyzerDevice::AdapterConnected() const {
    std::lock_guard lock(mutex_);
    return state_->adapter.connected;
}

void AnalyzerDevice::SetAdapterFirmware(uint32_t version) {
    std::lock_guard lock(mutex_);
    SetAdapterFirmwareState(state_->adapter, version);
}

void AnalyzerDevice::SetAdapterType(uint8_t type) {
    std::lock_guard lock(mutex_);
    state_->adapter.type = type;
}

// All fourteen registers are replaced, including those that show the firmware; the version last
// given to SetAdapterFirmware is not consulted.
void AnalyzerDevice::SetAdapterRegisters(const AdapterRegisters& registers) {
    std::lock_guard lock(mutex_);
    state_->adapter.registers = registers;
}

AdapterRegisters AnalyzerDevice::GetAdapterRegisters() const {
    std::lock_guard lock(mutex_);
    return state_->adapter.registers;
}

bool AnalyzerDevice::AdapterConfigurationMode() const {
    std::lock_guard lock(mutex_);
    return state_->adapter.configurationMode;
}

void AnalyzerDevice::SetOldFirmware(bool old) {
    std::lock_guard lock(mutex_);
    state_->oldFirmware = old;
}

void AnalyzerDevice::SetNoReply(bool silent) {
    std::lock_guard lock(mutex_);
    state_->noReply = silent;
}

void AnalyzerDevice::SetStallAfter(int bytes) {
    std::lock_guard lock(mutex_);
    // Any negative number switches the fault off, while 0 is a real limit.
    state_->stallAfter = bytes < 0 ? NoFault : bytes;
}

void AnalyzerDevice::SetFaultTarget(std::set<uint8_t> commands, int skip) {
    std::lock_guard lock(mutex_);
    state_->faultCommands = std::move(commands);
    // A negative skip counts as 0, so the fault strikes from the first aimed request.
    state_->faultSkip = std::max(skip, 0);
    state_->faultTargetsSeen = 0;
}

void AnalyzerDevice::SetReplySource(ReplySource source) {
    std::lock_guard lock(mutex_);
    state_->replySource = std::move(source);
}

void AnalyzerDevice::SetNotRecognised(std::set<uint8_t> commands) {
    std::lock_guard lock(mutex_);
    state_->notRecognised = std::move(commands);
}

void AnalyzerDevice::SetPageWillNotClear(int page) {
    std::lock_guard lock(mutex_);
    state_->pageWillNotClear = page < 0 ? NoFault : page;
}

void AnalyzerDevice::SetSilentTo(std::set<uint8_t> commands) {
    std::lock_guard lock(mutex_);
    state_->silentTo = std::move(commands);
}

void AnalyzerDevice::SetMisreportedRead(int command) {
    std::lock_guard lock(mutex_);
    state_->misreportedRead = command < 0 ? NoFault : command;
}

void AnalyzerDevice::SetAdapterException(uint8_t function, int code) {
    std::lock_guard lock(mutex_);
    // A negative code removes the entry, and the function is answered normally again. Other codes
    // are cut to one byte, so callers should stay within 0 to 255.
    if (code < 0) {
        state_->adapter.exceptions.erase(function);
    } else {
        state_->adapter.exceptions[function] = static_cast<uint8_t>(code);
    }
}

// Takes no lock of its own, because SetAdapterException does and the mutex cannot be locked twice
// by one thread.
void AnalyzerDevice::SetAdapterTypeException(int code) {
    SetAdapterException(AdapterFunction::DeviceType, code);
}

void AnalyzerDevice::SetIndicatorStuckByte(int index, uint8_t value) {
    std::lock_guard lock(mutex_);
    // An index outside the 64 bytes of the indicator's memory turns the fault off, so code that
    // uses the index need not expect one past the end.
    state_->indicator.stuckIndex = index >= 0 && index < 64 ? index : NoFault;
    state_->indicator.stuckValue = value;
}

void AnalyzerDevice::SetIndicatorWriteFault(int index) {
    std::lock_guard lock(mutex_);
    state_->indicator.writeFaultIndex = index >= 0 && index < 64 ? index : NoFault;
}

void AnalyzerDevice::SetIdentificationReply(const std::array<uint8_t, 32>& reply) {
    std::lock_guard lock(mutex_);
    state_->identification = reply;
}

} // namespace analyzer::sim
