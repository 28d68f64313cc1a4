/*
 * Saves on every change to a state other than active and again on aboutToQuit, so one exit may
 * save more than once; the application owns this object as its parent.
 */
#include "lifecyclesaves.h"

#include "appmodel.h"

#include <QGuiApplication>

LifecycleSaves::LifecycleSaves(QGuiApplication *app)
    : QObject(app)
{
    connect(app, &QGuiApplication::applicationStateChanged, this, &LifecycleSaves::applicationStateChanged);
    connect(app, &QCoreApplication::aboutToQuit, this, &LifecycleSaves::save);
}

void LifecycleSaves::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive)
        save();
}

void LifecycleSaves::save()
{
    AppModel::instance()->library()->saveNow();
}
