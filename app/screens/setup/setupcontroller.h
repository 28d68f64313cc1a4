#pragma once

#include "setupform.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class AppModel;

// The setup screen's state and actions: the form, the busy flag and the message under the form.
// Every action is refused while a connection runs, so neither a button nor the Return key of a
// field can start a second one.
class SetupController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // "xtream" or "playlist".
    Q_PROPERTY(QString mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(QString server READ server WRITE setServer NOTIFY formChanged)
    Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY formChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY formChanged)
    Q_PROPERTY(QString playlistURL READ playlistURL WRITE setPlaylistURL NOTIFY formChanged)
    Q_PROPERTY(QString epgURL READ epgURL WRITE setEpgURL NOTIFY formChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Empty while no message is shown.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // Whether the build carries a packaged account that loads.
    Q_PROPERTY(bool hasPackagedAccount READ hasPackagedAccount CONSTANT)

public:
    explicit SetupController(QObject *parent = nullptr);
    // Connects through `model` rather than the app's one model (tests).
    explicit SetupController(AppModel *model, QObject *parent = nullptr);

    [[nodiscard]] QString mode() const;
    [[nodiscard]] QString server() const { return m_form.server; }
    [[nodiscard]] QString username() const { return m_form.username; }
    [[nodiscard]] QString password() const { return m_form.password; }
    [[nodiscard]] QString playlistURL() const { return m_form.playlistURL; }
    [[nodiscard]] QString epgURL() const { return m_form.epgURL; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] bool hasPackagedAccount() const { return m_hasPackagedAccount; }

    void setMode(const QString &mode);
    void setServer(const QString &text);
    void setUsername(const QString &text);
    void setPassword(const QString &text);
    void setPlaylistURL(const QString &text);
    void setEpgURL(const QString &text);

    // The sign-in button and the Return key of every field.
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void tryDemo();
    Q_INVOKABLE void usePackagedAccount();

Q_SIGNALS:
    void modeChanged();
    void formChanged();
    void busyChanged();
    void errorChanged();

private:
    void run(const Source &source);
    QCoro::Task<> connectTo(Source source);
    void setBusy(bool busy);
    void setError(const QString &message);
    void setField(QString &field, const QString &text);

    AppModel *m_model = nullptr;
    SetupForm m_form;
    SetupForm::Mode m_mode = SetupForm::Mode::Xtream;
    bool m_busy = false;
    QString m_error;
    bool m_hasPackagedAccount = false;
};
