#include "keychainitem.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace
{

// Runs the job to its end (or the time-out) and gives its error; onFinished runs while the job
// is still alive. A job that times out keeps running and deletes itself when it ends.
QKeychain::Error run(QKeychain::Job *job, const std::function<void(QKeychain::Job *)> &onFinished = {})
{
    QKeychain::Error error = QKeychain::OtherError;
    bool done = false;
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job *finished) {
        error = finished->error();
        if (onFinished)
            onFinished(finished);
        done = true;
        loop.quit();
    });
    QTimer::singleShot(KeychainItem::timeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    if (!done)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done ? error : QKeychain::OtherError;
}

} // namespace

KeychainItem::KeychainItem(QString service, QString key)
    : m_service(std::move(service))
    , m_key(std::move(key))
{
}

std::optional<QByteArray> KeychainItem::read() const
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(m_key);
    QByteArray data;
    const auto error = run(job,
        [&](QKeychain::Job *finished) { data = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData(); });
    if (error != QKeychain::NoError)
        return std::nullopt;
    return data;
}

bool KeychainItem::write(const QByteArray &data) const
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(m_key);
    job->setBinaryData(data);
    return run(job) == QKeychain::NoError;
}

bool KeychainItem::remove() const
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(m_key);
    const auto error = run(job);
    return error == QKeychain::NoError || error == QKeychain::EntryNotFound;
}
