#include "keychainitem.h"

#include <QPointer>
#include <chrono>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace
{

// QtKeychain's job of an operation, awaited through its finished signal. A job that times out
// keeps running and deletes itself when it ends.
class QtKeychainJobs final : public KeychainJobs
{
public:
    QCoro::Task<Answer> run(Op op, QString service, QString key, QByteArray data) override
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
        // Taken while the job is alive, whenever it ends; the job may end inside `start`.
        auto answer = std::make_shared<std::optional<Answer>>();
        QObject::connect(job, &QKeychain::Job::finished, job, [answer, op](QKeychain::Job *finished) {
            Answer a;
            a.ok = finished->error() == QKeychain::NoError;
            a.notFound = finished->error() == QKeychain::EntryNotFound;
            if (a.ok && op == Op::Read)
                a.data = static_cast<QKeychain::ReadPasswordJob *>(finished)->binaryData();
            *answer = a;
        });
        const QPointer<QKeychain::Job> alive(job);
        job->start();
        if (!*answer && alive)
            co_await qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(KeychainItem::timeoutMs));
        const Answer out = answer->value_or(Answer {});
        co_return out;
    }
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
    const std::shared_ptr<KeychainJobs> jobs = KeychainJobs::current();
    const KeychainJobs::Answer answer = co_await jobs->run(KeychainJobs::Op::Read, m_service, m_key, {});
    if (!answer.ok)
        co_return std::nullopt;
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
    co_return answer.ok || answer.notFound;
}
