#include "catalog/movie.h"
#include "catalog/series.h"

#include <QtTest>

using namespace Qt::StringLiterals;

using OptionalText = std::optional<QString>;
Q_DECLARE_METATYPE(OptionalText)

class TestItemsFromRefs : public QObject
{
    Q_OBJECT

    static ContentRef makeRef(const QString &id, ContentKind kind, const QString &name)
    {
        ContentRef ref;
        ref.id = id;
        ref.kind = kind;
        ref.name = name;
        return ref;
    }

private Q_SLOTS:
    void movie()
    {
        ContentRef ref = makeRef(u"vod:12"_s, ContentKind::Movie, u"FR: Dune (2021) [4K] VOSTFR"_s);
        ref.image = u"http://img/d.jpg"_s;
        ref.group = u"Sci-Fi"_s;
        ref.ext = u"mkv"_s;
        ref.url = u"http://s/movie/u/p/12.mkv"_s;
        const Movie m = Movie::fromRef(ref);
        QCOMPARE(m.id, u"vod:12"_s);
        QCOMPARE(m.streamId, OptionalText(u"12"_s));
        QCOMPARE(m.rawName, ref.name);
        QCOMPARE(m.name, u"Dune"_s);
        QCOMPARE(m.year, std::optional(2021));
        QCOMPARE(m.badges, (QStringList { u"4K"_s, u"VOSTFR"_s }));
        QCOMPARE(m.poster, ref.image);
        QCOMPARE(m.ext, u"mkv"_s);
        QCOMPARE(m.categoryId, u"Sci-Fi"_s);
        QCOMPARE(m.url, ref.url);
        QVERIFY(!m.rating && !m.added);
    }

    void movieDefaults()
    {
        // The kind plays no part; a non-numeric id has no stream id.
        const ContentRef ref = makeRef(u"u:00ff00ff00ff00ff"_s, ContentKind::Episode, u"Plain"_s);
        const Movie m = Movie::fromRef(ref);
        QCOMPARE(m.streamId, OptionalText());
        QCOMPARE(m.ext, u"mp4"_s);
        QCOMPARE(m.categoryId, QString());
        QCOMPARE(m.name, u"Plain"_s);
        QVERIFY(!m.poster && !m.url && !m.year);
    }

    void seriesId_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<OptionalText>("storedSeriesId");
        QTest::addColumn<QString>("seriesId");
        QTest::addRow("stored series id") << u"ser:42"_s << OptionalText(u"77"_s) << u"77"_s;
        QTest::addRow("numeric part") << u"ser:42"_s << OptionalText() << u"42"_s;
        QTest::addRow("whole id") << u"m3us:abc"_s << OptionalText() << u"m3us:abc"_s;
    }

    void seriesId()
    {
        QFETCH(QString, id);
        QFETCH(OptionalText, storedSeriesId);
        QFETCH(QString, seriesId);
        ContentRef ref = makeRef(id, ContentKind::Series, u"Show"_s);
        ref.seriesId = storedSeriesId;
        QCOMPARE(Series::fromRef(ref).seriesId, seriesId);
    }

    void series()
    {
        ContentRef ref = makeRef(u"ser:5"_s, ContentKind::Series, u"SERIES | The Office - 2005 HD"_s);
        ref.image = u"http://img/o.jpg"_s;
        const Series s = Series::fromRef(ref);
        QCOMPARE(s.id, u"ser:5"_s);
        QCOMPARE(s.rawName, ref.name);
        QCOMPARE(s.name, u"The Office"_s);
        QCOMPARE(s.year, std::optional(2005));
        QCOMPARE(s.cover, ref.image);
        QCOMPARE(s.categoryId, QString());
        QVERIFY(!s.plot && !s.genre && !s.rating && !s.lastModified && !s.episodes);
    }
};

QTEST_GUILESS_MAIN(TestItemsFromRefs)
#include "tst_itemsfromrefs.moc"
