#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// What runs one keychain operation: QtKeychain's jobs over the Secret Service in the app; tests
// may put a keyring of their own in its place (one that answers slowly, for one).
class KeychainJobs
{
public:
    enum class Op { Read, Write, Remove };
    struct Answer {
        bool ok = false;
        // No such item (an error for a read or a removal).
        bool notFound = false;
        QByteArray data;
    };

    virtual ~KeychainJobs() = default;
    [[nodiscard]] virtual QCoro::Task<Answer> run(Op op, QString service, QString key, QByteArray data) = 0;

    [[nodiscard]] static std::shared_ptr<KeychainJobs> current();
    // Null puts QtKeychain back.
    static void use(std::shared_ptr<KeychainJobs> jobs);
};

// One secret of the system keychain, read and written without blocking: each operation is awaited
// while the event loop runs on. Without a keychain every operation fails soon; a keychain that
// does not answer within the time-out counts as failed.
class KeychainItem
{
public:
    static constexpr int timeoutMs = 15000;

    KeychainItem(QString service, QString key);

    // Absent when there is no such item or the keychain cannot be read.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> read() const;
    [[nodiscard]] QCoro::Task<bool> write(QByteArray data) const;
    // True when no item is left behind (also when there was none).
    [[nodiscard]] QCoro::Task<bool> remove() const;

private:
    QString m_service;
    QString m_key;
};
