#pragma once

#include "appharness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QVariantMap>

// The chips of a chip bar as a person sees them: found by their title, clicked where they are drawn.
namespace ChipClicks
{

// The chip button of that title inside the named bar, when the bar has made it.
inline QQuickItem *chip(const AppHarness &app, const QString &bar, const QString &title)
{
    QQuickItem *list = app.find(bar);
    if (!list)
        return nullptr;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *cell : content->childItems()) {
        if (cell->property("modelData").toMap().value(QStringLiteral("title")).toString() != title)
            continue;
        for (QQuickItem *child : cell->childItems()) {
            if (child->objectName() == QStringLiteral("chip"))
                return child;
        }
    }
    return nullptr;
}

// Scrolls the bar until the chip is inside it (as a person would), then clicks its centre.
inline bool click(const AppHarness &app, const QString &bar, const QString &title)
{
    QQuickItem *button = nullptr;
    if (!QTest::qWaitFor([&] { return (button = chip(app, bar, title)) != nullptr; }))
        return false;
    QQuickItem *list = app.find(bar);
    const QVariantList chips = list->property("chips").toList();
    int index = 0;
    while (index < chips.size() && chips[index].toMap().value(QStringLiteral("title")).toString() != title)
        ++index;
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Beginning */));
    button = chip(app, bar, title);
    if (!button)
        return false;
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
    return true;
}

// Whether the chip of that title is drawn as the selected one.
inline bool selected(const AppHarness &app, const QString &bar, const QString &title)
{
    QQuickItem *button = chip(app, bar, title);
    return button && button->parentItem()->property("selected").toBool();
}

} // namespace ChipClicks
