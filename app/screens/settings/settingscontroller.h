#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppModel;

// The settings screen's state and actions over the app model; the screen keeps only its dialogs.
class SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The source rows, then the subscription rows while an account is known: {label, value} maps.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QVariantList liveFormatOptions READ liveFormatOptions NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList bufferOptions READ bufferOptions NOTIFY rowsChanged)

public:
    explicit SettingsController(QObject *parent = nullptr);

    // Tests hand in their own app model; the app uses its one instance.
    void setApp(AppModel *app);

    [[nodiscard]] QVariantList rows() const;
    [[nodiscard]] bool refreshing() const { return m_refreshing; }
    [[nodiscard]] QString version() const;
    [[nodiscard]] QVariantList liveFormatOptions() const;
    [[nodiscard]] QVariantList bufferOptions() const;

    // Clears the caches, reloads the lists and asks the account again; a second call while one runs
    // does nothing.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void changeLanguage(const QString &code);
    // Both write the library at once, so quitting right after loses nothing.
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void clearLibrary();

Q_SIGNALS:
    void rowsChanged();
    void refreshingChanged();

private:
    [[nodiscard]] AppModel *app() const;
    void bind(AppModel *app);
    QCoro::Task<> runRefresh();
    void setRefreshing(bool refreshing);

    QPointer<AppModel> m_app;
    bool m_refreshing = false;
};
