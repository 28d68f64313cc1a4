/*
 * Checks a Source from four sides: its cache key, reading it from JSON, writing it to JSON, and
 * equality with hashing. The table-driven tests come in pairs: a slot ending in _data fills the
 * rows, and Qt Test runs the slot without that ending once per row. QFETCH looks columns up by
 * name and type, so a renamed or retyped column has to change in both slots. Expected keys and
 * JSON texts are literals, so a change to either format fails here.
 */
#include "source/source.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace
{
// The expected keys and JSON texts below depend on these exact values. cacheKeyChanges also moves
// the last 0 of the port to the user name: joined without a separator, both pairs would end in
// 8080bob.
const XtreamAccount bob { u"http://h.example:8080"_s, u"bob"_s, u"pw"_s };

// Text that does not parse gives an empty object and no error, so a typo in a row behaves like the
// "{}" case.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}
} // namespace

class TestSource : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cacheKey_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QString>("key");
        // Password and guide address stay out of the key: changing only one of them must lead to
        // the same folder as before.
        QTest::addRow("xtream") << Source::xtream(bob) << u"x-5e49e93994feb535"_s;
        QTest::addRow("other password, same folder")
            << Source::xtream({ bob.server, bob.username, u"new"_s }) << u"x-5e49e93994feb535"_s;
        QTest::addRow("playlist") << Source::playlist(u"http://h.example/list.m3u"_s) << u"p-8ba9642dc6e59263"_s;
        QTest::addRow("other guide, same folder") << Source::playlist(u"http://h.example/list.m3u"_s,
            u"http://h.example/epg.xml"_s) << u"p-8ba9642dc6e59263"_s;
        QTest::addRow("demo") << Source::demo() << u"demo"_s;
    }

    void cacheKey()
    {
        QFETCH(Source, source);
        QFETCH(QString, key);
        QCOMPARE(source.cacheKey(), key);
    }

    void cacheKeyChanges()
    {
        const QString key = Source::xtream(bob).cacheKey();
        // Server and user name enter the key as written: one added slash or one capital letter is
        // enough for a different key.
        QVERIFY(Source::xtream({ bob.server + u"/"_s, bob.username, bob.password }).cacheKey() != key);
        QVERIFY(Source::xtream({ bob.server, u"Bob"_s, bob.password }).cacheKey() != key);
        // The separator keeps server and user name apart.
        QVERIFY(Source::xtream({ u"http://h.example:808"_s, u"0bob"_s, bob.password }).cacheKey() != key);
        QVERIFY(Source::playlist(u"http://h.example/list.m3u "_s).cacheKey()
            != Source::playlist(u"http://h.example/list.m3u"_s).cacheKey());
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<Source>("expected");
        QTest::addColumn<QString>("error");
        // Expected when the number of known keys is not one: none in {"other":{}}, two when xtream
        // and demo stand together. Unknown keys are not counted.
        const QString keys = u"Invalid number of keys found, expected one."_s;
        QTest::addRow("demo beside another key")
            << R"({"demo":{},"other":5})"_ba << true << Source::demo() << QString();
        QTest::addRow("demo contents ignored") << R"({"demo":{"x":1}})"_ba << true << Source::demo() << QString();
        QTest::addRow("xtream")
            << R"({"xtream":{"_0":{"server":"http://h.example:8080","username":"bob","password":"pw"},"x":1}})"_ba
            << true << Source::xtream(bob) << QString();
        QTest::addRow("playlist") << R"({"playlist":{"url":"u","epg":"e","x":1}})"_ba << true
                                  << Source::playlist(u"u"_s, u"e"_s) << QString();
        // A null guide reads as no guide, while a number in its place makes the whole read fail.
        QTest::addRow("playlist, null guide")
            << R"({"playlist":{"url":"u","epg":null}})"_ba << true << Source::playlist(u"u"_s) << QString();
        QTest::addRow("empty object") << "{}"_ba << false << Source() << keys;
        QTest::addRow("only unknown keys") << R"({"other":{}})"_ba << false << Source() << keys;
        // The xtream part lacks its fields too, but the expected message is the one about keys, so
        // the count is checked before the contents.
        QTest::addRow("two cases") << R"({"xtream":{"_0":{}},"demo":{}})"_ba << false << Source() << keys;
        QTest::addRow("demo null") << R"({"demo":null})"_ba << false << Source() << QString();
        QTest::addRow("demo array") << R"({"demo":[]})"_ba << false << Source() << QString();
        QTest::addRow("xtream without _0")
            << R"({"xtream":{"server":"s","username":"u","password":"p"}})"_ba << false << Source() << QString();
        QTest::addRow("xtream missing password")
            << R"({"xtream":{"_0":{"server":"s","username":"u"}}})"_ba << false << Source() << QString();
        QTest::addRow("playlist without url") << R"({"playlist":{"epg":"e"}})"_ba << false << Source() << QString();
        QTest::addRow("playlist guide a number")
            << R"({"playlist":{"url":"u","epg":3}})"_ba << false << Source() << QString();
    }

    void read()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        QFETCH(Source, expected);
        QFETCH(QString, error);
        QString why;
        const auto source = Source::fromJson(object(json), &why);
        QCOMPARE(source.has_value(), ok);
        if (ok)
            QCOMPARE(*source, expected);
        else
            QVERIFY(!why.isEmpty());
        // An empty error column means that some message is required but its wording is left open.
        if (!error.isEmpty())
            QCOMPARE(why, error);
    }

    void write_data()
    {
        QTest::addColumn<Source>("source");
        QTest::addColumn<QByteArray>("json");
        // QJsonObject keeps its keys sorted, so the expected text lists password, server, username
        // in that order.
        QTest::addRow("xtream") << Source::xtream(
            bob) << R"({"xtream":{"_0":{"password":"pw","server":"http://h.example:8080","username":"bob"}}})"_ba;
        QTest::addRow("playlist without guide") << Source::playlist(u"u"_s) << R"({"playlist":{"url":"u"}})"_ba;
        QTest::addRow("playlist with guide")
            << Source::playlist(u"u"_s, u"e"_s) << R"({"playlist":{"epg":"e","url":"u"}})"_ba;
        QTest::addRow("playlist with empty guide")
            << Source::playlist(u"u"_s, u""_s) << R"({"playlist":{"epg":"","url":"u"}})"_ba;
        QTest::addRow("demo") << Source::demo() << R"({"demo":{}})"_ba;
    }

    void write()
    {
        QFETCH(Source, source);
        QFETCH(QByteArray, json);
        QCOMPARE(QJsonDocument(source.toJson()).toJson(QJsonDocument::Compact), json);
        // An empty optional never equals a value, so this also fails when the written JSON cannot
        // be read back.
        QCOMPARE(Source::fromJson(source.toJson()), source);
    }

    void equalityAndHash()
    {
        // An empty guide and an absent one are different sources, though the cache key ignores the
        // guide.
        const Source withGuide = Source::playlist(u"u"_s, u""_s);
        const Source withoutGuide = Source::playlist(u"u"_s);
        QVERIFY(withGuide != withoutGuide);
        QVERIFY(qHash(withGuide) != qHash(withoutGuide));
        QCOMPARE(Source::xtream(bob), Source::xtream(XtreamAccount(bob)));
        QCOMPARE(qHash(Source::xtream(bob)), qHash(Source::xtream(XtreamAccount(bob))));
        QVERIFY(Source::xtream(bob) != Source::xtream({ bob.server, bob.username, u"PW"_s }));
        QVERIFY(Source::demo() != Source::playlist(QString()));
    }
};

// The .moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSource)
#include "tst_source.moc"
