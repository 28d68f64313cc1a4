/*
 * Reads, writes and removes one secret through a replaceable runner shared by the whole process. A
 * KeychainItem method takes the current runner, awaits its Answer and reduces it to an optional or
 * a bool. The default runner posts each operation to its own thread, where either the job's end or
 * a timer fulfils a promise; the caller's coroutine resumes on that promise's future.
 */
#include "keychainitem.h"

#include <QFuture>
#include <QPromise>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <qcoro/qcorofuture.h>
#include <qt6keychain/keychain.h>

namespace
{

// QtKeychain's jobs run on a thread of their own, with its own event loop: the Secret Service's
// answers reach them there whatever the GUI thread is doing, and the GUI thread only awaits the
// outcome. A job that times out keeps running there and deletes itself when it ends.
class QtKeychainJobs final : public KeychainJobs
{
public:
    QtKeychainJobs()
    {
        m_thread.setObjectName(QStringLiteral("keychain"));
        m_thread.start();
        // Calls invoked on m_context run on the thread it belongs to, so this move makes startJob,
        // and the jobs it creates, live on the keychain thread.
        m_context.moveToThread(&m_thread);
    }
    ~QtKeychainJobs() override
    {
        // quit() only asks the event loop to end; the wait gives the thread up to 15 s to leave it
        // before m_thread is destroyed.
        m_thread.quit();
        m_thread.wait(KeychainItem::timeoutMs);
    }

    QCoro::Task<Answer> run(Op op, QString service, QString key, QByteArray data) override
    {
        // A QPromise cannot be copied, yet both the answer and the time-out handler need it, so
        // they share ownership.
        auto promise = std::make_shared<QPromise<Answer>>();
        promise->start();
        QFuture<Answer> future = promise->future();
        QMetaObject::invokeMethod(
            &m_context, [promise, op, service, key, data] { startJob(promise, op, service, key, data); });
        co_await QFuture<Answer>(future);
        // A promise destroyed before it was settled leaves a finished future without a result;
        // that becomes a default Answer, which counts as failed.
        const Answer out = future.resultCount() > 0 ? future.result() : Answer {};
        co_return out;
    }

private:
    static void startJob(const std::shared_ptr<QPromise<Answer>> &promise, Op op, const QString &service,
        const QString &key, const QByteArray &data)
    {
        QKeychain::Job *job = nullptr;
        switch (op) {
        case Op::Read:
            job = new QKeychain::ReadPasswordJob(service);
            break;
        case Op::Write: {
            auto *write = new QKeychain::WritePasswordJob(service);
            write->setBinaryData(data);
            job = write;
            break;
        }
        case Op::Remove:
            job = new QKeychain::DeletePasswordJob(service);
            break;
        }
        job->setKey(key);
        job->setAutoDelete(true);
        // Whichever comes first, the answer or the time-out, settles the promise.
        auto settled = std::make_shared<bool>(false);
        // Both handlers run on the job's thread, so a plain bool is enough. After a time-out the
        // late answer finds it true and is dropped.
        const auto settle = [promise, settled](const Answer &answer) {
            if (std::exchange(*settled, true))
                return;
            promise->addResult(answer);
            promise->finish();
        };
        QObject::connect(job, &QKeychain::Job::finished, job, [settle, op](QKeychain::Job *finished) {
            Answer a;
            a.ok = finished->error() == QKeychain::NoError;
            a.notFound = finished->error() == QKeychain::EntryNotFound;
            // The cast holds because Op::Read created a ReadPasswordJob above.
            if (a.ok && op == Op::Read)
                a.data = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData();
            settle(a);
        });
        // With the job as context, the timer's handler is dropped once the job has deleted itself.
        QTimer::singleShot(KeychainItem::timeoutMs, job, [settle] { settle(Answer {}); });
        job->start();
    }

    QThread m_thread;
    QObject m_context;
};

std::shared_ptr<KeychainJobs> &installed()
{
    static std::shared_ptr<KeychainJobs> jobs;
    return jobs;
}

} // namespace

std::shared_ptr<KeychainJobs> KeychainJobs::current()
{
    if (!installed())
        installed() = std::make_shared<QtKeychainJobs>();
    return installed();
}

void KeychainJobs::use(std::shared_ptr<KeychainJobs> jobs)
{
    installed() = std::move(jobs);
}

KeychainItem::KeychainItem(QString service, QString key)
    : m_service(std::move(service))
    , m_key(std::move(key))
{
}

QCoro::Task<std::optional<QByteArray>> KeychainItem::read() const
{
    // This copy keeps the runner alive while the coroutine is suspended, even if use() installs
    // another meanwhile.
    const std::shared_ptr<KeychainJobs> jobs = KeychainJobs::current();
    const KeychainJobs::Answer answer = co_await jobs->run(KeychainJobs::Op::Read, m_service, m_key, {});
    if (!answer.ok)
        co_return std::nullopt;
    // A stored but empty secret gives an optional holding an empty array, not nullopt.
    const std::optional<QByteArray> data = answer.data;
    co_return data;
}

QCoro::Task<bool> KeychainItem::write(QByteArray data) const
{
    const std::shared_ptr<KeychainJobs> jobs = KeychainJobs::current();
    const KeychainJobs::Answer answer = co_await jobs->run(KeychainJobs::Op::Write, m_service, m_key, data);
    co_return answer.ok;
}

QCoro::Task<bool> KeychainItem::remove() const
{
    const std::shared_ptr<KeychainJobs> jobs = KeychainJobs::current();
    const KeychainJobs::Answer answer = co_await jobs->run(KeychainJobs::Op::Remove, m_service, m_key, {});
    // A time-out sets neither flag, so it reports false.
    co_return answer.ok || answer.notFound;
}
