/*
 * Starts this same executable again with --alone and drives it over pipes: each call writes one
 * tab-separated line, then blocks until a line comes back.
 */
#include "aloneprocess.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

AloneProcess::AloneProcess()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--alone") });
    if (!m_process.waitForStarted()) {
        std::fprintf(stderr, "libVLC alone did not start\n");
        std::abort();
    }
}

AloneProcess::~AloneProcess()
{
    m_process.closeWriteChannel();
    m_process.waitForFinished();
}

void AloneProcess::call(const char *command, const QString &argument, const QStringList &options)
{
    QByteArray line = command;
    line += '\t' + argument.toUtf8();
    for (const QString &option : options)
        line += '\t' + option.toUtf8();
    m_process.write(line + '\n');
    while (!m_process.canReadLine()) {
        // The 30 seconds start again whenever output arrives without completing a line.
        if (!m_process.waitForReadyRead(30000)) {
            std::fprintf(stderr, "libVLC alone did not answer\n");
            std::abort();
        }
    }
    // Takes the answer out of the buffer, or the next call would return at once on it.
    m_process.readLine();
}
