#include "x_session.h"

#include <QStandardPaths>
#include <QThread>

#include <time.h>

namespace analyzer::test {

bool XSession::Start(WindowManager manager) {
    QStringList tools{"Xvfb", "xwininfo", "xprop", "xdotool"};
    if (manager == WindowManager::Openbox) {
        tools << "openbox";
    }
    for (const QString& tool : tools) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            missing_ = tool;
            return false;
        }
    }
    // Xvfb picks a free display and writes its number on standard output.
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
    if (!server_.waitForStarted(10000)) {
        return false;
    }
    for (int i = 0; i < 200 && !server_.canReadLine(); ++i) {
        server_.waitForReadyRead(50);
    }
    const QString number = QString::fromLatin1(server_.readLine()).trimmed();
    if (number.isEmpty()) {
        return false;
    }
    display_ = QStringLiteral(":") + number;
    if (manager == WindowManager::Openbox) {
        manager_.setProcessEnvironment(Environment());
        manager_.start(QStringLiteral("openbox"), {});
        if (!manager_.waitForStarted(10000)) {
            return false;
        }
        // The manager is up once it owns the screen's selection.
        for (int i = 0; i < 200; ++i) {
            if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) {
                return true;
            }
            QThread::msleep(25);
        }
        return false;
    }
    return true;
}

XSession::~XSession() {
    for (QProcess* process : {&manager_, &server_}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            process->waitForFinished(10000);
        }
    }
}

QProcessEnvironment XSession::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

QString XSession::Run(const QString& tool, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(tool, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

qulonglong XSession::WaitForWindow(const QString& title, std::chrono::milliseconds within) const {
    const int64_t end = MonotonicMs() + within.count();
    do {
        const QStringList ids =
            Run("xdotool", {"search", "--onlyvisible", "--name", '^' + title + '$'})
                .split('\n', Qt::SkipEmptyParts);
        if (!ids.isEmpty()) {
            return ids.last().toULongLong();
        }
        QThread::msleep(50);
    } while (MonotonicMs() < end);
    return 0;
}

bool XSession::WaitUntilGone(const QString& title, std::chrono::milliseconds within) const {
    const int64_t end = MonotonicMs() + within.count();
    do {
        if (Run("xdotool", {"search", "--onlyvisible", "--name", '^' + title + '$'})
                .trimmed()
                .isEmpty()) {
            return true;
        }
        QThread::msleep(50);
    } while (MonotonicMs() < end);
    return false;
}

QRect XSession::Geometry(qulonglong window) const {
    QRect rect;
    for (const QString& line :
         Run("xdotool", {"getwindowgeometry", "--shell", QString::number(window)}).split('\n')) {
        const QString value = line.section('=', 1);
        if (line.startsWith("X=")) {
            rect.moveLeft(value.toInt());
        } else if (line.startsWith("Y=")) {
            rect.moveTop(value.toInt());
        } else if (line.startsWith("WIDTH=")) {
            rect.setWidth(value.toInt());
        } else if (line.startsWith("HEIGHT=")) {
            rect.setHeight(value.toInt());
        }
    }
    return rect;
}

void XSession::Click(qulonglong window, QPoint at) const {
    Run("xdotool", {"mousemove", "--sync", "--window", QString::number(window),
                    QString::number(at.x()), QString::number(at.y()), "click", "1"});
}

void XSession::Activate(qulonglong window) const {
    Run("xdotool", {"windowactivate", "--sync", QString::number(window)});
}

void XSession::Keys(const QStringList& keys) const {
    Run("xdotool", QStringList{"key", "--delay", "60"} + keys);
}

void XSession::Type(const QString& text) const {
    Run("xdotool", {"type", "--delay", "60", text});
}

int64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

} // namespace analyzer::test
