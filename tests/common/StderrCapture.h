#pragma once
// Everything the process writes to standard error while a capture lives (the file descriptor is
// redirected, so Qt's and C's writers are caught alike).
#include <QFile>
#include <QString>
#include <cstdio>
#include <unistd.h>

namespace test {

class StderrCapture {
public:
    StderrCapture() : m_file(std::tmpfile())
    {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        dup2(fileno(m_file), STDERR_FILENO);
    }
    ~StderrCapture()
    {
        Restore();
        std::fclose(m_file);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;
    // What was written so far; the capture ends with the first call.
    QString Text()
    {
        Restore();
        std::rewind(m_file);
        QFile in;
        in.open(m_file, QIODevice::ReadOnly);
        return QString::fromUtf8(in.readAll());
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    FILE* m_file;
    int m_saved = -1;
};

} // namespace test
