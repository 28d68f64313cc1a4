#pragma once

#include <QObject>

class QGuiApplication;

// Writes the library at once whenever the app stops being active and when it quits (closing a
// desktop window never passes through the background), so a change made just before is never
// left to the delayed save. The write ends before the call returns.
class LifecycleSaves : public QObject
{
    Q_OBJECT

public:
    explicit LifecycleSaves(QGuiApplication *app);

public Q_SLOTS:
    void applicationStateChanged(Qt::ApplicationState state);
    void save();
};
