/*
 * Loads, saves and removes one source as compact JSON, in a keychain item or, when that write
 * fails, in a file for the owner alone. Each of the three coroutines first awaits Turn::take() and
 * holds the Turn until it ends, so its keychain and file steps never mix with those of another
 * call. The queue is a chain of futures, each caller leaving behind the one its successor waits
 * for.
 */
#include "sourcekeychain.h"

#include "io/atomicwrite.h"
#include "keychainitem.h"
#include "library/librarydata.h"

#include <QDir>
#include <QFile>
#include <QFuture>
#include <QJsonDocument>
#include <QPromise>
#include <memory>
#include <qcoro/qcorofuture.h>

namespace
{

KeychainItem item()
{
    return KeychainItem(SourceKeychain::service(), SourceKeychain::account());
}

QByteArray encode(const Source &source)
{
    return QJsonDocument(source.toJson()).toJson(QJsonDocument::Compact);
}

std::optional<Source> decode(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return Source::fromJson(doc.object());
}

bool writeFallback(const QByteArray &bytes)
{
    const QString folder = LibraryFile::folder();
    if (!QDir().mkpath(folder))
        return false;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return writeAtomically(SourceKeychain::fallbackPath(), bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The keychain operations on the stored source take turns: each waits for the one asked before.
class Turn
{
public:
    static QCoro::Task<Turn> take()
    {
        QPromise<void> mine;
        mine.start();
        // Swapped before the first suspension, so the order of calls is the order of turns: of A,
        // B and C, B waits for A's future and C for B's.
        QFuture<void> previous = std::exchange(last(), mine.future());
        if (previous.isValid() && !previous.isFinished())
            co_await previous;
        Turn turn(std::move(mine));
        co_return turn;
    }

    Turn(Turn &&) = default;
    Turn &operator=(Turn &&) = delete;
    ~Turn()
    {
        // A moved-from Turn holds null here; finishing is left to the one that still owns the
        // promise, or the next caller would start too early.
        if (m_promise)
            m_promise->finish();
    }

private:
    explicit Turn(QPromise<void> promise)
        : m_promise(std::make_unique<QPromise<void>>(std::move(promise)))
    {
    }
    static QFuture<void> &last()
    {
        static QFuture<void> future;
        return future;
    }

    std::unique_ptr<QPromise<void>> m_promise;
};

} // namespace

namespace SourceKeychain
{

QString service()
{
    return QStringLiteral("app.nuvoro.Nuvoro");
}

QString account()
{
    return QStringLiteral("current");
}

QString fallbackPath()
{
    return LibraryFile::folder() + QStringLiteral("/source.json");
}

QCoro::Task<std::optional<Source>> load()
{
    const Turn turn = co_await Turn::take();
    if (const auto stored = co_await item().read()) {
        // An item that is there but does not decode falls through to the file, just like a missing
        // one.
        if (auto source = decode(*stored)) {
            const std::optional<Source> found = std::move(source);
            co_return found;
        }
    }
    QFile file(fallbackPath());
    if (!file.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    const std::optional<Source> fallback = decode(file.readAll());
    co_return fallback;
}

// Taken by value: the call may be suspended while the caller's own object goes away.
QCoro::Task<bool> save(Source source)
{
    const Turn turn = co_await Turn::take();
    const QByteArray bytes = encode(source);
    if (co_await item().write(bytes)) {
        QFile::remove(fallbackPath());
        co_return true;
    }
    if (!writeFallback(bytes))
        co_return false;
    // An older item the keychain still holds would win over the file at the next load.
    co_await item().remove();
    co_return true;
}

QCoro::Task<> remove()
{
    const Turn turn = co_await Turn::take();
    co_await item().remove();
    QFile::remove(fallbackPath());
}

} // namespace SourceKeychain
