#pragma once

#include "common/nuvoerror.h"
#include "common/result.h"

#include <QMetaType>
#include <QTest>
#include <optional>
#include <qcoro/qcorotask.h>

// Lets tests put errors in data rows and see them spelled out when QCOMPARE fails.
Q_DECLARE_METATYPE(NuvoError)

inline char *toString(const NuvoError &error)
{
    static constexpr const char *names[] = { "http", "network", "accountInactive", "badAddress", "offline", "timeout",
        "authRefused", "unexpectedResponse", "emptyPlaylist" };
    QByteArray text = names[int(error.kind())];
    if (error.kind() == NuvoError::Kind::Http)
        text += '(' + QByteArray::number(error.status()) + ')';
    else if (!error.text().isEmpty())
        text += "(\"" + error.text().toUtf8() + "\")";
    return qstrdup(text.constData());
}

// "ok" or the error, for comparing results in one QCOMPARE.
template <typename T> QString outcome(const Result<T> &result)
{
    if (result.ok())
        return QStringLiteral("ok");
    char *text = toString(result.error());
    const QString s = QString::fromUtf8(text);
    delete[] text;
    return s;
}

namespace TestSupport
{

// Runs a coroutine to its end in a local event loop. QCoro::waitFor needs a default-constructible
// result, which Result is not.
template <typename T> T wait(QCoro::Task<T> task)
{
    auto hold = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(inner); };
    return *QCoro::waitFor(hold(std::move(task)));
}

} // namespace TestSupport
