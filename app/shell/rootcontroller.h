#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The root view's first-run question: whether the language screen shows, and what a choice
// does. The app model is started only once a language is known.
class RootController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool askLanguage READ askLanguage NOTIFY askLanguageChanged)

public:
    explicit RootController(QObject *parent = nullptr);

    // True while no language was ever chosen.
    [[nodiscard]] bool askLanguage() const { return m_askLanguage; }

    // The root view has appeared: starts the app unless the language is still to be chosen.
    Q_INVOKABLE void appear();
    // The language screen's choice, "fr" or "en": stored and applied, then the app starts.
    Q_INVOKABLE void choose(const QString &code);

Q_SIGNALS:
    void askLanguageChanged();

private:
    AppModel *m_model = nullptr;
    bool m_askLanguage = false;
};
