#include "appmodeltesting.h"
#include "keychainitem.h"

#include <QJsonDocument>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

namespace
{

// A keyring that answers when the test says so (or soon, for the operations not held), the way a
// locked or slow Secret Service does.
class SlowKeyring : public QObject, public KeychainJobs
{
    Q_OBJECT

public:
    QHash<QString, QByteArray> items;
    QSet<Op> held;
    bool refuseWrites = false;
    int waiting = 0;
    QList<Op> calls;

    QCoro::Task<Answer> run(Op op, QString, QString key, QByteArray data) override
    {
        ++waiting;
        calls.append(op);
        if (held.contains(op))
            co_await qCoro(this, &SlowKeyring::answer);
        else
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        --waiting;
        Answer a;
        switch (op) {
        case Op::Read:
            a.ok = items.contains(key);
            a.notFound = !a.ok;
            a.data = items.value(key);
            break;
        case Op::Write:
            a.ok = !refuseWrites;
            if (a.ok)
                items.insert(key, data);
            break;
        case Op::Remove:
            a.notFound = items.remove(key) == 0;
            a.ok = !a.notFound;
            break;
        }
        co_return a;
    }

Q_SIGNALS:
    void answer();
};

QByteArray stored(const Source &source)
{
    return QJsonDocument(source.toJson()).toJson(QJsonDocument::Compact);
}

} // namespace

class TestAppModelKeychain : public QObject
{
    Q_OBJECT

    Environment m_env;
    std::shared_ptr<SlowKeyring> m_keyring;

private Q_SLOTS:
    void init()
    {
        m_env.reset();
        m_keyring = std::make_shared<SlowKeyring>();
        KeychainJobs::use(m_keyring);
    }
    void cleanup() { KeychainJobs::use(nullptr); }

    // The launch waits for the keyring with the event loop running, not inside a call.
    void launchWaitsForTheKeyring()
    {
        m_keyring->items.insert(SourceKeychain::account(), stored(Source::demo()));
        m_keyring->held = { KeychainJobs::Op::Read };
        AppModel model;
        QCoro::Task<> starting = model.start();
        QCOMPARE(model.phase(), AppModel::Phase::Launching);
        bool ticked = false;
        QTimer::singleShot(0, this, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        QCOMPARE(m_keyring->waiting, 1);
        QCOMPARE(model.phase(), AppModel::Phase::Launching);

        Q_EMIT m_keyring->answer();
        QCoro::waitFor(std::move(starting));
        QCOMPARE(model.phase(), AppModel::Phase::Ready);
        QCOMPARE(model.source(), Source::demo());
    }

    // Operations on the stored source take turns: a removal still under way (a sign-out's) is
    // never overtaken by the next source's save, which would then be undone.
    void operationsTakeTurns()
    {
        m_keyring->items.insert(SourceKeychain::account(), stored(Source::demo()));
        m_keyring->held = { KeychainJobs::Op::Remove };
        const Source next = Source::playlist(u"http://127.0.0.1:1/list.m3u"_s, std::nullopt);
        QCoro::Task<> removing = SourceKeychain::remove();
        QCoro::Task<bool> saving = SourceKeychain::save(next);
        QCOMPARE(m_keyring->calls, QList { KeychainJobs::Op::Remove });

        Q_EMIT m_keyring->answer();
        QVERIFY(TestSupport::wait(std::move(saving)));
        QCoro::waitFor(std::move(removing));
        QCOMPARE(m_keyring->calls, (QList { KeychainJobs::Op::Remove, KeychainJobs::Op::Write }));
        QCOMPARE(m_keyring->items.value(SourceKeychain::account()), stored(next));
    }

    // Signing out and connecting at once leaves the new source stored.
    void signOutThenConnect()
    {
        m_keyring->items.insert(SourceKeychain::account(), stored(Source::demo()));
        PlaylistServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        m_keyring->held = { KeychainJobs::Op::Remove };
        model.signOut();
        QCOMPARE(model.phase(), AppModel::Phase::NeedsSetup);
        QCoro::Task<Result<void>> connecting = model.connectSource(server.source());
        Q_EMIT m_keyring->answer();
        QCOMPARE(outcome(TestSupport::wait(std::move(connecting))), u"ok"_s);
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), server.source());
    }

    // When neither the keyring nor the fallback file takes the source, it is used for this run
    // and a toast says it will not be kept.
    void unsavedSourceIsSaid_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addRow("keyring and file refuse") << true;
        QTest::addRow("keyring takes it") << false;
    }
    void unsavedSourceIsSaid()
    {
        QFETCH(bool, refused);
        m_keyring->refuseWrites = refused;
        if (refused) {
            QFile file(LibraryFile::folder());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("a file where the folder should be");
        }
        AppModel model;
        QCoro::waitFor(model.start());
        QCOMPARE(outcome(connectTo(model, Source::demo())), u"ok"_s);
        QCOMPARE(model.phase(), AppModel::Phase::Ready);
        QCOMPARE(model.source(), Source::demo());
        QCOMPARE(model.toastText(),
            refused ? u"The source could not be saved: it will be forgotten when the app closes"_s : QString());
        QCOMPARE(TestSupport::wait(SourceKeychain::load()).has_value(), !refused);
        QFile::remove(LibraryFile::folder());
    }
};

QTEST_GUILESS_MAIN(TestAppModelKeychain)
#include "tst_appmodelkeychain.moc"
