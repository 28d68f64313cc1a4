/*
 * Checks that the channel and catalogue list models answer a new list, or an event in the library
 * or guide, with row and data signals that name just the rows concerned. Short id strings such as
 * "a b*" become channels or movies, a first list fills a model, signal spies are attached, and
 * then the step under test runs. What the spies caught is turned into "first-last" strings and
 * compared with the expected ranges. A QAbstractItemModelTester stays attached to each model and
 * fails the test when its signals and its rows disagree.
 */
#include "appmodeltesting.h"
#include "catalogitemmodel.h"
#include "channellistmodel.h"
#include "repository/repository.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

namespace
{

// The date is fixed, so only the time of day differs between two results. The text must be in the
// form HH:mm:ss; anything else parses to an invalid time, which QDateTime replaces with midnight
// without an error.
QDateTime at(const QString &hhmmss)
{
    return QDateTime(QDate(2030, 3, 1), QTime::fromString(hhmmss, u"HH:mm:ss"_s), Qt::UTC);
}

// "a b c": channels of those ids; "b*" has a changed name.
QList<LiveChannel> channels(const QString &ids)
{
    QList<LiveChannel> out;
    // Skipping empty parts makes an empty string give an empty list, not one channel with an empty
    // id. The "from empty" and "to empty" cases rely on this.
    for (QString id : ids.split(u' ', Qt::SkipEmptyParts)) {
        // The star is looked for before it is removed, and it never becomes part of the id. "b*"
        // gives id "b" with name "B", so the row can still be matched by id while its value
        // differs. This works only for ids that hold a lower-case letter.
        const bool changed = id.endsWith(u'*');
        id.remove(u'*');
        LiveChannel c;
        c.id = id;
        c.name = changed ? id.toUpper() : id;
        c.rawName = c.name;
        out.append(c);
    }
    return out;
}

QStringList column(const QAbstractItemModel &model, int role)
{
    // Goes through index() and data() as a view would, so it shows what the model serves and not
    // what it was given.
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i)
        out.append(model.index(i, 0).data(role).toString());
    return out;
}

// The rows a spy saw as (first, last) pairs.
QStringList ranges(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy) {
        // Both kinds of signal carry three arguments, so their types tell them apart. dataChanged
        // starts with two valid indexes, and (index of row 3, index of row 3, roles) becomes
        // "3-3". rowsInserted and rowsRemoved start with the parent, which is invalid in a flat
        // list, followed by two integers, and (no parent, 1, 2) becomes "1-2".
        if (args.size() == 3 && args.at(0).canConvert<QModelIndex>() && args.at(1).canConvert<QModelIndex>()
            && args.at(0).value<QModelIndex>().isValid())
            out.append(
                u"%1-%2"_s.arg(args.at(0).value<QModelIndex>().row()).arg(args.at(1).value<QModelIndex>().row()));
        else
            out.append(u"%1-%2"_s.arg(args.at(1).toInt()).arg(args.at(2).toInt()));
    }
    return out;
}

// Everything but the id and the name is the same for each movie, so two movies made from the same
// id and name do not differ in any field set here. catalogRows() counts on the year 2010 and the
// rating 7.5.
Movie movie(const QString &id, const QString &name)
{
    Movie m;
    m.id = id;
    m.name = name;
    m.rawName = name;
    m.year = 2010;
    m.rating = 7.5;
    m.poster = u"http://127.0.0.1:1/p.jpg"_s;
    m.ext = u"mp4"_s;
    return m;
}

// "a b": movies of those ids; "b*" has a changed title.
QList<Movie> movies(const QString &ids)
{
    // Follows the same notation as channels(): "a d*" gives the ids "a" and "d" with the titles
    // "a" and "D".
    QList<Movie> out;
    for (QString id : ids.split(u' ', Qt::SkipEmptyParts)) {
        const bool changed = id.endsWith(u'*');
        id.remove(u'*');
        out.append(movie(id, changed ? id.toUpper() : id));
    }
    return out;
}

} // namespace

class TestListModels : public QObject
{
    Q_OBJECT

    Environment m_env;

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row.
    void init() { m_env.reset(); }

    // A new list moves the model by rows: what both lists share at their ends stays, the part
    // in between is removed and inserted, a changed value of a kept row is a data change.
    void replaceRows_data()
    {
        // The removed ranges count rows of the old list, the inserted ones rows of the new list.
        // Each entry is one signal, so two separate ranges also mean two signals.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("changed");
        const QStringList none;
        QTest::addRow("same list") << u"a b c"_s << u"a b c"_s << none << none << none;
        QTest::addRow("from empty") << QString() << u"a b"_s << none << QStringList { u"0-1"_s } << none;
        QTest::addRow("to empty") << u"a b"_s << QString() << QStringList { u"0-1"_s } << none << none;
        QTest::addRow("appended") << u"a b"_s << u"a b c d"_s << none << QStringList { u"2-3"_s } << none;
        QTest::addRow("prepended") << u"c d"_s << u"a b c d"_s << none << QStringList { u"0-1"_s } << none;
        QTest::addRow("middle removed") << u"a b c d"_s << u"a d"_s << QStringList { u"1-2"_s } << none << none;
        // "a" is shared at the front and "d" at the end. Rows 1 and 2 ("b c") go as one range,
        // then "x" comes in as row 1.
        QTest::addRow("middle replaced") << u"a b c d"_s << u"a x d"_s << QStringList { u"1-2"_s }
                                         << QStringList { u"1-1"_s } << none;
        QTest::addRow("all replaced") << u"a b"_s << u"x y z"_s << QStringList { u"0-1"_s } << QStringList { u"0-2"_s }
                                      << none;
        // The ids are the same in the same places, so no row moves. Rows 0 and 2 are reported
        // apart because row 1 between them did not change.
        QTest::addRow("kept rows changed")
            << u"a b c"_s << u"a* b c*"_s << none << none << QStringList { u"0-0"_s, u"2-2"_s };
        // Fixes which of two equal ids goes. The front is matched first and keeps row 0, the end
        // keeps "b", and the second "a" in row 1 is left over. Matching from the end first would
        // remove row 0 instead.
        QTest::addRow("repeated id") << u"a a b"_s << u"a b"_s << QStringList { u"1-1"_s } << none << none;
        // Enough rows that the ones going are handed to the pool.
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many.append(u"m%1"_s.arg(i));
        const QString m = many.join(u' ');
        // The old list has 304 rows: "a b", 300 in the middle, then "y z". Only "z" is shared at
        // the end, so "y" goes with the middle, which makes rows 2 to 302, and "x" takes row 2.
        QTest::addRow("many removed between kept rows")
            << u"a b %1 y z"_s.arg(m) << u"a b x z"_s << QStringList { u"2-302"_s } << QStringList { u"2-2"_s } << none;
        // The same 300 ids stand on both sides, so a lookup by id alone would be ambiguous.
        // Matching by position keeps 300 rows at each end and leaves "b c" as rows 300 and 301.
        QTest::addRow("few removed between many kept")
            << u"%1 b c %1"_s.arg(m) << u"%1 %1"_s.arg(m) << QStringList { u"300-301"_s } << none << none;
        QTest::addRow("many all replaced")
            << m << u"x y"_s << QStringList { u"0-299"_s } << QStringList { u"0-1"_s } << none;
        // Enough rows that the kept ones are compared in several pieces side by side.
        QStringList front;
        QStringList back;
        // Front and back ids have different letters, so no id is repeated in these lists.
        for (int i = 0; i < 5000; ++i) {
            front.append(u"f%1"_s.arg(i));
            back.append(u"k%1"_s.arg(i));
        }
        const QString f = front.join(u' ');
        const QString k = back.join(u' ');
        QTest::addRow("middle replaced among thousands")
            << u"%1 b %2"_s.arg(f, k) << u"%1 x %2"_s.arg(f, k) << QStringList { u"5000-5000"_s }
            << QStringList { u"5000-5000"_s } << none;
        // "b" follows 5000 front rows and so is row 5000; "c" follows another 5000 and is row
        // 10001. The two changes must be reported in row order, however the comparison was split
        // up.
        QTest::addRow("thousands kept, two changed") << u"%1 b %2 c"_s.arg(f, k) << u"%1 b* %2 c*"_s.arg(f, k) << none
                                                     << none << QStringList { u"5000-5000"_s, u"10001-10001"_s };
    }
    void replaceRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, changed);
        // Declared before the model, and therefore destroyed after it, because the model is given
        // its address.
        AppModel app;
        ChannelListModel model(&app);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The caller keeps its list, which the model's rows share.
        const QList<LiveChannel> first = channels(before);
        model.setChannels(first);
        // The spies are attached after the first fill; otherwise its insertions would be counted
        // with those of the second list.
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &ChannelListModel::countChanged);

        model.setChannels(channels(after));
        QStringList names;
        for (const LiveChannel &c : channels(after))
            names.append(c.name);
        QCOMPARE(column(model, ChannelListModel::NameRole), names);
        QCOMPARE(model.count(), names.size());
        QCOMPARE(ranges(removes), removed);
        QCOMPARE(ranges(inserts), inserted);
        QCOMPARE(ranges(changes), changed);
        QCOMPARE(resets.size(), 0);
        // The count signal depends on the length before and after, not on the rows that moved.
        // Going from "a b c d" to "a x d" removes and inserts but signals once, and replacing one
        // row among thousands does not signal at all.
        QCOMPARE(count.size(), channels(before).size() == names.size() ? 0 : 1);
        // The model changes its rows while this list still shares their data, so the caller's copy
        // must come out as it went in.
        QCOMPARE(first, channels(before));
    }

    // A channel's guide changes its row only; an emptied guide changes every row's guide roles,
    // never by a reset; a favourite toggled changes its row only.
    void channelRows()
    {
        PlaylistServer server;
        AppModel app;
        QCoro::waitFor(app.start());
        QCOMPARE(outcome(connectTo(app, server.source())), u"ok"_s);
        // Both clocks stand still at 19:30, so which programme is now and which is next does not
        // depend on when the test runs. They are set before the guide is asked for.
        app.setClock([] { return at(u"19:30:00"_s); });
        app.repo()->setClock([] { return at(u"19:30:00"_s); });
        ChannelListModel model(&app);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setChannels(app.visibleChannels(std::nullopt));
        const int news = model.indexOf(app.live()->channels.first().id);
        // The ranges expected below are written out with row 0, so the position is checked first.
        QCOMPARE(news, 0);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        model.requestProgrammes(news);
        // The programmes arrive later, through the event loop, so this line waits for the title.
        // The checks after it need no waiting, since the row is filled by then.
        QTRY_COMPARE(model.index(news).data(ChannelListModel::NowTitleRole).toString(), u"Debate"_s);
        QCOMPARE(model.index(news).data(ChannelListModel::NextTitleRole).toString(), u"Weather"_s);
        QCOMPARE(model.index(news).data(ChannelListModel::NowStopRole).toDateTime(), at(u"20:00:00"_s));
        QCOMPARE(ranges(changes), QStringList { u"0-0"_s });

        // Cleared before each step, so that the ranges compared next belong to that step alone.
        changes.clear();
        app.toggleFavorite(model.channelAt(1)->ref(std::nullopt));
        QCOMPARE(ranges(changes), QStringList { u"1-1"_s });
        // The roles are checked as well as the row: a toggled favourite must not make a view read
        // the guide or the name again.
        QCOMPARE(changes.first().at(2).value<QList<int>>(), QList<int> { ChannelListModel::FavoriteRole });
        QVERIFY(model.index(1).data(ChannelListModel::FavoriteRole).toBool());
        QVERIFY(!model.index(0).data(ChannelListModel::FavoriteRole).toBool());

        changes.clear();
        waitFor(app.refreshAll());
        QCOMPARE(model.index(news).data(ChannelListModel::NowTitleRole).toString(), QString());
        // One range has to span the first to the last row. It is only looked for among the
        // signals, so the refresh may report other changes too.
        QVERIFY(ranges(changes).contains(u"0-%1"_s.arg(model.count() - 1)));
        QCOMPARE(resets.size(), 0);
    }

    // Favourites, watched marks and positions change the rows of those items only.
    void catalogRows()
    {
        AppModel app;
        CatalogItemModel model(&app);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<Movie> movies { movie(u"vod:1"_s, u"One"_s), movie(u"vod:2"_s, u"Two"_s),
            movie(u"vod:3"_s, u"Three"_s) };
        model.setMovies(movies);
        QCOMPARE(column(model, CatalogItemModel::TitleRole), (QStringList { u"One"_s, u"Two"_s, u"Three"_s }));
        // An index like this is good only while no rows are inserted or removed. The steps below
        // change data only, so it can be used to the end.
        const QModelIndex two = model.index(1);
        QCOMPARE(two.data(CatalogItemModel::SubtitleRole).toString(), u"2010"_s);
        QCOMPARE(two.data(CatalogItemModel::RatingRole).toDouble(), 7.5);
        // The whole movie comes back out of the variant, equal to the one put in.
        QCOMPARE(two.data(CatalogItemModel::ItemRole).value<Movie>(), movies.at(1));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        app.toggleFavorite(movies.at(1).ref(std::nullopt));
        app.library()->savePosition(movies.at(1).ref(std::nullopt), 600, 2400);
        app.library()->setWatched(u"vod:3"_s, true);
        // Three calls give three signals in the order of the calls. Row 1 appears twice because
        // the favourite and the position both belong to "vod:2"; the watched mark belongs to row
        // 2.
        QCOMPARE(ranges(changes), (QStringList { u"1-1"_s, u"1-1"_s, u"2-2"_s }));
        QVERIFY(two.data(CatalogItemModel::FavoriteRole).toBool());
        // 600 of 2400 is a quarter.
        QCOMPARE(two.data(CatalogItemModel::ProgressRole).toDouble(), 0.25);
        QVERIFY(model.index(2).data(CatalogItemModel::WatchedRole).toBool());
        QVERIFY(!model.index(0).data(CatalogItemModel::FavoriteRole).toBool());
        QCOMPARE(model.index(0).data(CatalogItemModel::ProgressRole).toDouble(), 0.0);
    }

    // A change worked out beforehand (on a worker) is applied only to the rows and list it was
    // worked out from; otherwise the model works it out again and ends the same.
    void preparedChange_data()
    {
        QTest::addColumn<QString>("preparedFrom"); // empty: from the model's own rows
        QTest::addColumn<QString>("between"); // a list set after it was worked out
        QTest::addColumn<QString>("preparedTo"); // empty: the list then set
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("changed");
        const QStringList none;
        // From "a b c d" to "a x d*", rows 1 and 2 go and "x" becomes row 1. The change of "d" is
        // expected as row 3, its place in the old list, although it ends up in row 2: data changes
        // are reported before any row moves.
        QTest::addRow("fits") << QString() << QString() << QString() << QStringList { u"1-2"_s }
                              << QStringList { u"1-1"_s } << QStringList { u"3-3"_s };
        // This change was worked out from six rows while the model has four, so its row numbers do
        // not fit. The ranges expected are the same as when it fits.
        QTest::addRow("from other rows") << u"a b c d e f"_s << QString() << QString() << QStringList { u"1-2"_s }
                                         << QStringList { u"1-1"_s } << QStringList { u"3-3"_s };
        // The model now ends in "e", so nothing is shared at the end. Rows 1 to 4 go and "x d*"
        // comes in as rows 1 and 2; "d" is inserted anew, which is why no data change is expected.
        QTest::addRow("rows changed since")
            << QString() << u"a b c d e"_s << QString() << QStringList { u"1-4"_s } << QStringList { u"1-2"_s } << none;
        // The prepared target has an unchanged "d", so applying it as it is would miss the new
        // title in row 3.
        QTest::addRow("for another list") << QString() << QString() << u"a x d"_s << QStringList { u"1-2"_s }
                                          << QStringList { u"1-1"_s } << QStringList { u"3-3"_s };
    }
    void preparedChange()
    {
        QFETCH(QString, preparedFrom);
        QFETCH(QString, between);
        QFETCH(QString, preparedTo);
        QFETCH(QStringList, removed);
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, changed);
        AppModel app;
        CatalogItemModel model(&app);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMovies(movies(u"a b c d"_s));
        const QList<Movie> next = movies(u"a x d*"_s);
        // Worked out here, before the list in between is set, so that it can be out of date by the
        // time it is handed over.
        CatalogItemModel::Change<Movie> prepared
            = CatalogItemModel::change(preparedFrom.isEmpty() ? model.movies() : movies(preparedFrom),
                preparedTo.isEmpty() ? next : movies(preparedTo));
        if (!between.isEmpty())
            model.setMovies(movies(between));
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        // The change is moved into the model and is not used again here.
        model.setMovies(next, std::move(prepared));
        QCOMPARE(column(model, CatalogItemModel::TitleRole), (QStringList { u"a"_s, u"x"_s, u"D"_s }));
        QCOMPARE(ranges(removes), removed);
        QCOMPARE(ranges(inserts), inserted);
        QCOMPARE(ranges(changes), changed);
    }

    // Series in place of movies: every movie row goes, the series come in.
    void catalogKindChanges()
    {
        AppModel app;
        CatalogItemModel model(&app);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMovies({ movie(u"vod:1"_s, u"One"_s), movie(u"vod:2"_s, u"Two"_s) });
        QSignalSpy removes(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        Series show;
        show.id = u"ser:1"_s;
        show.name = u"Show"_s;
        model.setSeries({ show });
        QCOMPARE(ranges(removes), QStringList { u"0-1"_s });
        QCOMPARE(ranges(inserts), QStringList { u"0-0"_s });
        QCOMPARE(column(model, CatalogItemModel::TitleRole), QStringList { u"Show"_s });
        QVERIFY(model.index(0).data(CatalogItemModel::IsSeriesRole).toBool());
        QCOMPARE(model.seriesAt(0), show);
        // Asking a series row for a movie gives nothing, so callers can tell the two kinds apart
        // by the result.
        QCOMPARE(model.movieAt(0), std::nullopt);
        // An empty movie list also clears a model that was showing series. Row 0 is then past the
        // end, and itemAt() answers with an invalid variant.
        model.setMovies({});
        QCOMPARE(model.count(), 0);
        QCOMPARE(model.itemAt(0), QVariant());
    }
};

// Runs without a GUI application. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_GUILESS_MAIN(TestListModels)
#include "tst_listmodels.moc"
