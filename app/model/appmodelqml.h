#pragma once

#include "appmodel.h"

#include <QtQml/qqml.h>

// QML's `AppModel` singleton is the app's one instance. Declared apart because the engine builds
// a singleton type that has a default constructor itself, which would give QML a second model
// beside the one C++ uses.
struct AppModelQml {
    Q_GADGET
    QML_FOREIGN(AppModel)
    QML_NAMED_ELEMENT(AppModel)
    QML_SINGLETON

public:
    static AppModel *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine)
    {
        return AppModel::create(qmlEngine, jsEngine);
    }
};
