#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The tab shell's state: the five tabs with their titles in the language of the moment the shell
// is built (a language change builds a new shell), the selected tab, remembered in the settings.
class TabsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // In tab-bar order: { id, title, symbol }.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY tabChanged)
    Q_PROPERTY(int index READ index NOTIFY tabChanged)

public:
    explicit TabsController(QObject *parent = nullptr);

    [[nodiscard]] static QStringList ids();
    [[nodiscard]] QVariantList tabs() const { return m_tabs; }
    [[nodiscard]] QString tab() const { return m_tab; }
    [[nodiscard]] int index() const;

    // Every change is remembered as the last tab; an unknown id selects the home tab.
    void setTab(const QString &id);
    Q_INVOKABLE void selectIndex(int index);

    // The shell has appeared: the last tab comes back, unless a language change asked for the
    // settings again, in which case the home tab is selected and true is returned (the caller
    // then opens the settings on it).
    Q_INVOKABLE bool appear();

Q_SIGNALS:
    void tabChanged();

private:
    AppModel *m_model = nullptr;
    QVariantList m_tabs;
    QString m_tab = QStringLiteral("home");
};
