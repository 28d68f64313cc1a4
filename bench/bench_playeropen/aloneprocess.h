#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// libVLC alone in a process of its own (this program started with --alone), so that its kept
// instance does not keep libVLC's plugins loaded for the app's engine measured beside it.
class AloneProcess
{
public:
    AloneProcess();
    ~AloneProcess();

    void openFresh(const QString &url, const QStringList &options) { call("fresh", url, options); }
    void closeFresh() { call("close"); }
    void zap(const QString &url, const QStringList &options) { call("zap", url, options); }
    void watch(int pictures) { call("watch", QString::number(pictures)); }

private:
    // Returns once the other side has done it.
    void call(const char *command, const QString &argument = {}, const QStringList &options = {});

    QProcess m_process;
};
