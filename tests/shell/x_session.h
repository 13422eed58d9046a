#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace analyzer::test {

// An X server of the test's own (Xvfb on a free display), with a window manager when asked, and
// the tools that find, read and drive its windows as a person would: real X events from xdotool.
class XSession {
public:
    enum class WindowManager { None, Openbox };

    // False when the server or a tool is missing (Missing() names it) or does not start.
    bool Start(WindowManager manager);
    ~XSession();
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    QString Missing() const { return missing_; }
    // The environment of a program shown on this server.
    QProcessEnvironment Environment() const;
    // Runs a tool on this server; its standard output.
    QString Run(const QString& tool, const QStringList& arguments) const;

    // The id of a visible window with exactly this title, once one shows; 0 when none does in
    // the time given.
    qulonglong WaitForWindow(const QString& title,
                             std::chrono::milliseconds within = std::chrono::seconds(20)) const;
    // True once no visible window has this title, within the time given.
    bool WaitUntilGone(const QString& title,
                       std::chrono::milliseconds within = std::chrono::seconds(20)) const;
    // The window's inside on the screen.
    QRect Geometry(qulonglong window) const;
    // A left click at a point inside the window, and keys typed into the window that has the
    // keyboard (xdotool's key names, "ctrl+p", "Return").
    void Click(qulonglong window, QPoint at) const;
    void Activate(qulonglong window) const;
    void Keys(const QStringList& keys) const;
    void Type(const QString& text) const;

private:
    QProcess server_;
    QProcess manager_;
    QString display_;
    QString missing_;
};

// Milliseconds of the system's monotonic clock, the one every process on the machine shares.
int64_t MonotonicMs();

} // namespace analyzer::test
