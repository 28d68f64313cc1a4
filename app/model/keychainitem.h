#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// One secret of the system keychain (the Secret Service, through QtKeychain), used synchronously.
// Without a keychain every call fails at once; a keychain that does not answer within the
// time-out counts as failed.
class KeychainItem
{
public:
    static constexpr int timeoutMs = 15000;

    KeychainItem(QString service, QString key);

    // Absent when there is no such item or the keychain cannot be read.
    [[nodiscard]] std::optional<QByteArray> read() const;
    [[nodiscard]] bool write(const QByteArray &data) const;
    // True when no item is left behind (also when there was none).
    bool remove() const;

private:
    QString m_service;
    QString m_key;
};
