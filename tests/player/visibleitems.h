#pragma once

#include <QList>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

// The visible items of that name in a window's visual tree, popups included.
namespace VisibleItems
{

inline void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &found)
{
    if (!item->isVisible())
        return;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem *child : item->childItems())
        collect(child, name, found);
}

inline QList<QQuickItem *> named(QQuickWindow *window, const QString &name)
{
    QList<QQuickItem *> found;
    collect(window->contentItem(), name, found);
    return found;
}

} // namespace VisibleItems
