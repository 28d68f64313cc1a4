/*
 * Pins down the home screen's rules one by one: greeting, subscription badge, channel rows, resume
 * texts and the choice of a new-releases category. The rules are called as plain functions on
 * hand-built values, with no model, server or window, so a core application is enough to run them.
 * Most tests are tables whose rows sit on either side of a limit, and the row name says which case
 * it is. The display language is shared state set through Tr, so a test that compares translated
 * text sets it just before calling the rule.
 */
#include "homerules.h"
#include "text/tr.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{
// The id doubles as the name and the other fields keep their defaults, so a list of ids is enough
// to describe a row of channels and to compare it afterwards.
LiveChannel channel(const QString &id)
{
    LiveChannel c;
    c.id = id;
    c.name = id;
    return c;
}

QList<LiveChannel> channels(const QStringList &ids)
{
    QList<LiveChannel> list;
    for (const QString &id : ids)
        list.append(channel(id));
    return list;
}

QStringList idsOf(const QList<LiveChannel> &list)
{
    QStringList ids;
    for (const auto &c : list)
        ids.append(c.id);
    return ids;
}

// The three text fields get the same value, so the outcome does not depend on which of them the
// rule reads.
Category category(const QString &name)
{
    return Category { name, name, name, false };
}
} // namespace

class TestHomeRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows straddle the changes at 5, 12 and 18 hours. Only the hour reaches the rule: "4:59"
    // passes 4 and "5:00" passes 5. Hour 0 checks that the evening greeting carries on past
    // midnight.
    void greeting_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::addRow("4:59") << 4 << "Bonsoir"
                              << "Good evening";
        QTest::addRow("5:00") << 5 << "Bonjour"
                              << "Good morning";
        QTest::addRow("11:59") << 11 << "Bonjour"
                               << "Good morning";
        QTest::addRow("12:00") << 12 << "Bon après-midi"
                               << "Good afternoon";
        QTest::addRow("17:59") << 17 << "Bon après-midi"
                               << "Good afternoon";
        QTest::addRow("18:00") << 18 << "Bonsoir"
                               << "Good evening";
        QTest::addRow("0:00") << 0 << "Bonsoir"
                              << "Good evening";
    }
    void greeting()
    {
        QFETCH(int, hour);
        QFETCH(QString, french);
        QFETCH(QString, english);
        Tr::setEnglish(false);
        QCOMPARE(HomeRules::greeting(hour), french);
        Tr::setEnglish(true);
        QCOMPARE(HomeRules::greeting(hour), english);
    }

    void subscriptionBadge_data()
    {
        // Qt Test matches the type of each streamed value against its column, so the rows wrap
        // their numbers in std::optional instead of passing a plain int.
        QTest::addColumn<std::optional<int>>("days");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::addColumn<bool>("urgent");
        QTest::addRow("31: none") << std::optional(31) << ""
                                  << "" << false;
        QTest::addRow("30") << std::optional(30) << "Abonnement : 30 j"
                            << "Subscription: 30 days" << false;
        QTest::addRow("8") << std::optional(8) << "Abonnement : 8 j"
                           << "Subscription: 8 days" << false;
        QTest::addRow("7: gold") << std::optional(7) << "Abonnement : 7 j"
                                 << "Subscription: 7 days" << true;
        QTest::addRow("1: one day") << std::optional(1) << "Abonnement : 1 j"
                                    << "Subscription: 1 day" << true;
        QTest::addRow("0: expired") << std::optional(0) << "Abonnement expiré"
                                    << "Subscription expired" << true;
        // An empty optional means no expiry date is known. As with 31 days, the empty texts say
        // that no badge is expected, and the urgent value of such a row is not compared.
        QTest::addRow("no expiry: none") << std::optional<int>() << ""
                                         << "" << false;
    }
    void subscriptionBadge()
    {
        QFETCH(std::optional<int>, days);
        QFETCH(QString, french);
        QFETCH(QString, english);
        QFETCH(bool, urgent);
        Tr::setEnglish(false);
        const auto fr = HomeRules::subscriptionBadge(days);
        // An empty expected text stands for "no badge". With 31 days both sides are false and the
        // block below is skipped; with 30 days the badge must exist before its text and urgency
        // are read.
        QCOMPARE(fr.has_value(), !french.isEmpty());
        if (fr) {
            QCOMPARE(fr->text, french);
            QCOMPARE(fr->urgent, urgent);
        }
        Tr::setEnglish(true);
        const auto en = HomeRules::subscriptionBadge(days);
        QCOMPARE(en ? en->text : QString(), english);
    }

    void channelRows()
    {
        // A favourite watched recently shows only among the favourites.
        QCOMPARE(idsOf(HomeRules::recentNotFavorite(channels({ u"a"_s, u"b"_s, u"c"_s }), channels({ u"b"_s }))),
            (QStringList { u"a"_s, u"c"_s }));
        // Twenty channels, more than the row takes, so that the cut to 16 below is visible; three
        // channels come back as three.
        QList<LiveChannel> visible;
        for (int i = 0; i < 20; ++i)
            visible.append(channel(QString::number(i)));
        QCOMPARE(HomeRules::discoverChannels({}, {}, visible).size(), 16);
        QCOMPARE(HomeRules::discoverChannels({}, {}, visible.mid(0, 3)).size(), 3);
        // One favourite, or one recent channel, is enough to empty the discovery row, even with
        // twenty visible channels to offer.
        QVERIFY(HomeRules::discoverChannels(channels({ u"a"_s }), {}, visible).isEmpty());
        QVERIFY(HomeRules::discoverChannels({}, channels({ u"a"_s }), visible).isEmpty());
    }

    void resumeTexts_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<ContentKind>("kind");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<double>("progress");
        // At 600 s of 3600 s, 3000 s remain, hence 50 min, and the bar stands at one sixth.
        QTest::addRow("movie/fr") << false << ContentKind::Movie << 600.0 << 3600.0 << "Film"
                                  << "Reste 50 min" << 600.0 / 3600;
        QTest::addRow("movie/en") << true << ContentKind::Movie << 600.0 << 3600.0 << "Film"
                                  << "50 min left" << 600.0 / 3600;
        QTest::addRow("episode: series name, episode name and time")
            << true << ContentKind::Episode << 600.0 << 3600.0 << "Show"
            << "Film · 50 min left" << 600.0 / 3600;
        // Without a duration the time left cannot be computed, so the text gives the position
        // instead: 600 s is 10 min. The bar is there but empty, which differs from having no bar.
        QTest::addRow("no duration: resume text, empty bar") << true << ContentKind::Movie << 600.0 << 0.0 << "Film"
                                                             << "Resume at 10 min" << 0.0;
        // 4000 s of 3600 s would leave -400 s and a bar above 1; both are held at their limits, 0
        // min and 1.0.
        QTest::addRow("past the end: nothing left, full bar")
            << false << ContentKind::Movie << 4000.0 << 3600.0 << "Film"
            << "Reste 0 min" << 1.0;
        // The -1.0 is this table's mark for "no fraction"; it lies outside the range of a real
        // one, so it cannot be mistaken for the empty bar's 0.0.
        QTest::addRow("under 15 s: the group, no bar") << true << ContentKind::Movie << 10.0 << 3600.0 << "Film"
                                                       << "Action" << -1.0;
    }
    void resumeTexts()
    {
        QFETCH(bool, english);
        QFETCH(ContentKind, kind);
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(double, progress);
        Tr::setEnglish(english);
        ContentRef ref;
        ref.id = u"x"_s;
        ref.kind = kind;
        ref.name = u"Film"_s;
        ref.group = u"Action"_s;
        if (kind == ContentKind::Episode)
            ref.seriesName = u"Show"_s;
        LibraryData library;
        // The position is stored under the reference's id, the key by which both resume rules must
        // find it again.
        library.setPosition(ref.id, { position, duration, QDateTime::currentDateTimeUtc() });
        QCOMPARE(HomeRules::resumeTitle(ref), title);
        QCOMPARE(HomeRules::resumeSubtitle(ref, library).value_or(QString()), subtitle);
        const auto fraction = HomeRules::resumeFraction(library, ref.id);
        QCOMPARE(fraction.value_or(-1.0), progress);
    }

    // An episode normally takes its series' name as title; with that name empty it falls back on
    // its own.
    void episodeWithoutSeriesName()
    {
        ContentRef ref;
        ref.kind = ContentKind::Episode;
        ref.name = u"Pilot"_s;
        QCOMPARE(HomeRules::resumeTitle(ref), u"Pilot"_s);
    }

    void newReleasesCategory_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("chosen");
        QTest::addRow("first match in list order")
            << QStringList { u"Action"_s, u"NOUVEAUTÉS 2024"_s, u"Derniers films"_s } << 1;
        QTest::addRow("no match: the first") << QStringList { u"Action"_s, u"Comédie"_s } << 0;
        // Both names would match, so index 0 shows that "NEWS" was accepted for containing the
        // keyword; otherwise "Nouveautés" at 1 would have been chosen.
        QTest::addRow("substring: NEWS first") << QStringList { u"NEWS"_s, u"Nouveautés"_s } << 0;
        // Here and in the next row the match stands second, because index 0 is also the answer
        // when nothing matches and would prove nothing.
        QTest::addRow("accents folded") << QStringList { u"Drame"_s, u"Ajouts récents"_s } << 1;
        QTest::addRow("width folded") << QStringList { u"Drame"_s, u"ＮＥＷ"_s } << 1;
        // An empty list has no first category to fall back on, so the result is -1 and a caller
        // must check it before indexing.
        QTest::addRow("none") << QStringList {} << -1;
    }
    void newReleasesCategory()
    {
        QFETCH(QStringList, names);
        QFETCH(int, chosen);
        QList<Category> list;
        for (const QString &name : names)
            list.append(category(name));
        QCOMPARE(HomeRules::newReleasesCategory(list), qsizetype(chosen));
    }
};

QTEST_GUILESS_MAIN(TestHomeRules)
#include "tst_homerules.moc"
