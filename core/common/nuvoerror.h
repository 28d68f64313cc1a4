#pragma once

#include <QString>

// The one error type of the core. A value: callers compare it, keep it and show its description.
class NuvoError
{
public:
    enum class Kind {
        Http,
        Network,
        AccountInactive,
        BadAddress,
        Offline,
        Timeout,
        AuthRefused,
        UnexpectedResponse,
        EmptyPlaylist
    };

    // A status outside 200...299 (304 included).
    [[nodiscard]] static NuvoError http(int status);
    // A connection failure; the detail is a fixed text in the language of the moment of mapping.
    [[nodiscard]] static NuvoError network(const QString &detail);
    // The provider's status word of an account that is not "active", unchanged.
    [[nodiscard]] static NuvoError accountInactive(const QString &status);
    [[nodiscard]] static NuvoError badAddress();
    [[nodiscard]] static NuvoError offline();
    [[nodiscard]] static NuvoError timeout();
    [[nodiscard]] static NuvoError authRefused();
    [[nodiscard]] static NuvoError unexpectedResponse();
    [[nodiscard]] static NuvoError emptyPlaylist();

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The status code of `http`, else 0.
    [[nodiscard]] int status() const { return m_status; }
    // The detail of `network` or the status word of `accountInactive`, else empty.
    [[nodiscard]] QString text() const { return m_text; }

    // The user-facing message, in the interface language at the moment of the call.
    [[nodiscard]] QString description() const;

    // The example server address of the bad-address message (also the setup form's placeholder).
    [[nodiscard]] static QString exampleServer();

    bool operator==(const NuvoError &) const = default;

private:
    NuvoError(Kind kind, int status = 0, const QString &text = {});
    [[nodiscard]] QString httpDescription() const;

    Kind m_kind;
    int m_status = 0;
    QString m_text;
};
