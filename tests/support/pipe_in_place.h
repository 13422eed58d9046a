#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace analyzer::test {

// A named pipe where a file is expected. Should anything open it for reading and wait for a
// writer, the pipe's rescuer opens it for writing after patienceMs and closes it again: the reader
// gets an end of file and goes on, so a hang fails the test (Rescued) instead of never ending.
class PipeInPlace {
public:
    explicit PipeInPlace(const QString& path, int patienceMs = 5000) : path_(path) {
        created_ = ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
        if (created_) {
            rescuer_ = std::thread([this, patienceMs] { Rescue(patienceMs); });
        }
    }
    ~PipeInPlace() {
        stop_ = true;
        if (rescuer_.joinable()) {
            rescuer_.join();
        }
    }
    PipeInPlace(const PipeInPlace&) = delete;
    PipeInPlace& operator=(const PipeInPlace&) = delete;

    bool Created() const { return created_; }
    // True when something waited on the pipe for longer than the patience.
    bool Rescued() const { return rescued_; }
    // Still a pipe: nothing wrote a file over it.
    bool StillAPipe() const {
        struct stat st {};
        return ::lstat(QFile::encodeName(path_).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }

private:
    void Rescue(int patienceMs) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
        const QByteArray native = QFile::encodeName(path_);
        while (!stop_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (std::chrono::steady_clock::now() < deadline) {
                continue;
            }
            // Opens only when a reader is there (ENXIO otherwise).
            const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                rescued_ = true;
                ::close(fd);
            }
        }
    }

    QString path_;
    bool created_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<bool> rescued_{false};
    std::thread rescuer_;
};

} // namespace analyzer::test
