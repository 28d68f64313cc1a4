#pragma once

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

// Points HOME at a fresh folder before anything reads it, so the settings and app folders a test
// writes are never the user's own, and parallel runs never share them.
class IsolatedHome
{
public:
    IsolatedHome()
    {
        qputenv("HOME", m_dir.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }
    [[nodiscard]] QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
