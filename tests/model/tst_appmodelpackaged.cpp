// Built with the packaged account fixture in its resources: a made-up account on 127.0.0.1.
#include "appmodeltesting.h"
#include "embeddedaccount.h"

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

using OptionalSource = std::optional<Source>;

class TestAppModelPackaged : public QObject
{
    Q_OBJECT

    Environment m_env;

private Q_SLOTS:
    void init() { m_env.reset(); }

    // The packaged account stands in for nothing stored or a stored demo, for this run only; a
    // stored account or playlist is used as it is.
    void start_data()
    {
        QTest::addColumn<OptionalSource>("stored");
        QTest::addColumn<bool>("packagedUsed");
        QTest::addRow("nothing stored") << OptionalSource() << true;
        QTest::addRow("demo stored") << OptionalSource(Source::demo()) << true;
        QTest::addRow("playlist stored") << OptionalSource(Source::playlist(u"http://127.0.0.1:1/list.m3u"_s)) << false;
        QTest::addRow("account stored") << OptionalSource(Source::xtream({ u"http://127.0.0.1:1"_s, u"a"_s, u"b"_s }))
                                        << false;
    }
    void start()
    {
        QFETCH(OptionalSource, stored);
        QFETCH(bool, packagedUsed);
        const OptionalSource packaged = EmbeddedAccount::load();
        QVERIFY(packaged);
        if (stored)
            QVERIFY(TestSupport::wait(SourceKeychain::save(*stored)));

        AppModel model;
        QCoro::waitFor(model.start());
        QCOMPARE(model.phase(), AppModel::Phase::Ready);
        QVERIFY(model.repo());
        QCOMPARE(model.source(), packagedUsed ? packaged : stored);
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), stored);
    }
};

QTEST_GUILESS_MAIN(TestAppModelPackaged)
#include "tst_appmodelpackaged.moc"
