#include "soak.h"

#include "database/analyzer_load.h"
#include "line_rig.h"
#include "link/analyzer_commands.h"

#include <QElapsedTimer>
#include <QFile>

#include <random>
#include <unistd.h>

namespace analyzer::reliability {

// The second field of statm counts resident pages, so 5000 pages of 4096 bytes give 20000 KiB.
// Returns 0 where the file cannot be opened or has too few fields.
long ResidentKiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) {
        return 0;
    }
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (::sysconf(_SC_PAGESIZE) / 1024) : 0;
}

SoakResult RunSoak(const SoakOptions& options) {
    SoakResult result;
    QElapsedTimer timer;
    timer.start();
    LineRig rig;
    rig.device.FillSample(options.indicators, options.seed);
    Session& session = *rig.session;
    ReadAnalyzerIntoTable(session.ForDatabase());
    const QByteArray reference = rig.TableBytes();
    if (!rig.Shown().isEmpty() ||
        rig.op.statuses.last() != QStringLiteral("Загрузка данных завершена.")) {
        result.failures << QStringLiteral("the healthy first load failed");
        return result;
    }
    result.residentStartKiB = ResidentKiB();
    result.residentMostKiB = result.residentStartKiB;

    std::mt19937 random(options.seed);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    std::uniform_int_distribution<size_t> pickFault(0, std::size(AllLineFaults) - 1);
    // The exchanges of a load; a not-recognised serial number is a number, so it is spared.
    const uint8_t commands[] = {Cmd::ReadSerialNumber, Cmd::ReadSoftwareVersion,
                                Cmd::ReadActiveRecordCount, Cmd::ReadActiveRecords};
    std::uniform_int_distribution<size_t> pickCommand(0, std::size(commands) - 1);
    std::mt19937 strayRandom(options.seed + 1);
    std::uniform_int_distribution<int> strayLength(1, 64);
    std::uniform_int_distribution<int> strayByte(0, 255);
    QString lastFault = QStringLiteral("none");
    for (int load = 1; load <= options.loads; ++load) {
        session.database.IndicatorBase.Clear();
        const QByteArray empty = rig.TableBytes();
        const QString previousFault = lastFault;
        lastFault = QStringLiteral("none");
        if (share(random) < options.faultShare) {
            LineFault fault = AllLineFaults[pickFault(random)];
            uint8_t command = commands[pickCommand(random)];
            if (fault == LineFault::NotRecognised && command == Cmd::ReadSerialNumber) {
                command = Cmd::ReadActiveRecords;
            }
            rig.Arm(fault, command);
            const std::string name =
                std::string(FaultName(fault)) + " on " + std::to_string(command);
            ++result.faults[name];
            lastFault = QString::fromStdString(name);
        }
        if (options.strayShare > 0 && share(strayRandom) < options.strayShare) {
            std::vector<uint8_t> stray(static_cast<size_t>(strayLength(strayRandom)));
            for (uint8_t& byte : stray) {
                byte = static_cast<uint8_t>(strayByte(strayRandom));
            }
            // On a closed port nobody takes them; the open drops them anyway.
            if (session.link.Port().PortIsOpen && rig.server->SendUnasked(stray)) {
                ++result.faults["stray bytes before the load"];
                lastFault += QStringLiteral(", stray bytes before it");
            }
        }
        rig.op.statuses.clear();
        ReadAnalyzerIntoTable(session.ForDatabase());
        rig.Heal();
        const bool loaded = !rig.op.statuses.isEmpty() &&
                            rig.op.statuses.last() == QStringLiteral("Загрузка данных завершена.");
        const QByteArray table = rig.TableBytes();
        if (loaded) {
            ++result.succeeded;
            if (table != reference) {
                ++result.differing;
                qsizetype at = 0;
                while (at < table.size() && table[at] == reference[at]) {
                    ++at;
                }
                result.failures << QStringLiteral("load %1 (fault: %2; before it: %3) gave another "
                                                  "table, from row %4 byte %5")
                                       .arg(load)
                                       .arg(lastFault, previousFault)
                                       .arg(at / IndicatorRecord::Size + 1)
                                       .arg(at % IndicatorRecord::Size);
            }
        } else {
            ++result.failed;
            if (table != empty) {
                result.failures << QStringLiteral("failed load %1 changed the table").arg(load);
            }
        }
        if (session.link.LinkError() != 0) {
            result.failures << QStringLiteral("load %1 left LinkError %2")
                                   .arg(load)
                                   .arg(session.link.LinkError());
            session.link.TakeLinkError();
        }
        // The test operator keeps what it was shown; the program keeps nothing of it.
        rig.op.messages.clear();
        rig.op.standardErrors.clear();
        rig.op.progressHistory.clear();
        rig.Forget();
        result.loads = load;
        result.residentMostKiB = std::max(result.residentMostKiB, ResidentKiB());
        if (options.progress) {
            options.progress(load);
        }
    }
    result.residentEndKiB = ResidentKiB();
    result.seconds = static_cast<double>(timer.elapsed()) / 1000.0;
    return result;
}

} // namespace analyzer::reliability
