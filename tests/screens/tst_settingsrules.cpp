/*
 * Checks the pure text rules of the settings screen: source rows, host names, subscription end,
 * connection counts, version, option lists and legal texts. Most tests are tables, where a _data()
 * function lists inputs with the expected text and the function of the same name runs once per
 * row. The language is global state in Tr, so a test whose result depends on it sets it before
 * calling the rule. No app model, network or window is involved.
 */
#include "legaltexts.h"
#include "settingsrules.h"
#include "text/tr.h"

#include <QTest>
#include <QTextBoundaryFinder>

using SettingsRules::Row;
using namespace Qt::StringLiterals;

class TestSettingsRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sourceRows_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<std::optional<Source>>("source");
        QTest::addColumn<QList<Row>>("rows");

        // Port, path and password are all filled in, so the rows expected below show that just the
        // user name and the bare host "panel.example" come through.
        const XtreamAccount account { QStringLiteral("http://panel.example:8080/sub/dir"), QStringLiteral("alice"),
            QStringLiteral("secret") };
        QTest::addRow("none/fr") << false << std::optional<Source>() << QList<Row> { { u"Source"_s, u"Aucune"_s } };
        QTest::addRow("none/en") << true << std::optional<Source>() << QList<Row> { { u"Source"_s, u"None"_s } };
        QTest::addRow("demo/fr") << false << std::optional(Source::demo())
                                 << QList<Row> { { u"Source"_s, u"Démonstration"_s } };
        QTest::addRow("demo/en") << true << std::optional(Source::demo()) << QList<Row> { { u"Source"_s, u"Demo"_s } };
        QTest::addRow("xtream: host alone, never the password")
            << true << std::optional(Source::xtream(account))
            << QList<Row> { { u"Xtream account"_s, u"alice"_s }, { u"Server"_s, u"panel.example"_s } };
        QTest::addRow("xtream/fr") << false << std::optional(Source::xtream(account))
                                   << QList<Row> { { u"Compte Xtream"_s, u"alice"_s },
                                          { u"Serveur"_s, u"panel.example"_s } };
        // Here the credentials sit in the query, not in the user info. Showing the host alone
        // drops them along with the path.
        QTest::addRow("playlist with credentials in its query")
            << true
            << std::optional(Source::playlist(QStringLiteral("https://iptv.example/get.php?username=u&password=p")))
            << QList<Row> { { u"Playlist"_s, u"iptv.example"_s } };
        // With no host to extract, the text the user typed is shown as it is.
        QTest::addRow("playlist not an address") << true << std::optional(Source::playlist(QStringLiteral("my list")))
                                                 << QList<Row> { { u"Playlist"_s, u"my list"_s } };
    }
    void sourceRows()
    {
        QFETCH(bool, english);
        QFETCH(std::optional<Source>, source);
        QFETCH(QList<Row>, rows);
        // Set for each row, because the previous row may have left the other language behind.
        Tr::setEnglish(english);
        QCOMPARE(SettingsRules::sourceRows(source), rows);
    }

    void hostOf_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::addRow("port and path") << "http://h.example:8080/a/b?c=d"
                                       << "h.example";
        QTest::addRow("user info dropped") << "http://bob:pw@h.example/list.m3u"
                                           << "h.example";
        // Without "//" there is no authority part: read as a URL, "h.example" before the colon is
        // a scheme, not a host. The text is therefore shown unchanged, port and slash included.
        QTest::addRow("no scheme") << "h.example:8080/"
                                   << "h.example:8080/";
        // The authority between the second and third slash is empty, so this address has no host
        // either and stays whole.
        QTest::addRow("no host") << "file:///tmp/list.m3u"
                                 << "file:///tmp/list.m3u";
        QTest::addRow("blank") << ""
                               << "";
        // The blank in the host makes the URL invalid, so no host can be taken from it. The raw
        // text is shown instead, with "bob:pw@" cut out and the scheme and path kept.
        QTest::addRow("unparseable keeps no credentials") << "http://bob:pw@bad host/x"
                                                          << "http://bad host/x";
        QTest::addRow("unparseable without scheme") << "bob:pw@bad host"
                                                    << "bad host";
        // The last "@" before the path ends the credentials: a password may hold one.
        QTest::addRow("unparseable, password with an @") << "http://bob:p@ss@bad host/x"
                                                         << "http://bad host/x";
    }
    void hostOf()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(SettingsRules::hostOf(address), shown);
    }

    void subscriptionEnd_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<std::optional<QDateTime>>("expiry");
        QTest::addColumn<QString>("text");
        // Noon keeps the day the same in any time zone the tests run in.
        const QDateTime monday(QDate(2027, 3, 1), QTime(12, 0));
        // No expiry date means the subscription doesn't end, which has its own wording instead of
        // an empty text.
        QTest::addRow("never/fr") << false << std::optional<QDateTime>() << "Illimité";
        QTest::addRow("never/en") << true << std::optional<QDateTime>() << "Never";
        // French writes day names in lower case, so the rule has to raise the first letter itself:
        // "lundi" becomes "Lundi".
        QTest::addRow("monday/fr: capital first") << false << std::optional(monday) << "Lundi 1 mars";
        QTest::addRow("monday/en") << true << std::optional(monday) << "Monday, March 1";
    }
    void subscriptionEnd()
    {
        QFETCH(bool, english);
        QFETCH(std::optional<QDateTime>, expiry);
        QFETCH(QString, text);
        Tr::setEnglish(english);
        QCOMPARE(SettingsRules::subscriptionEnd(expiry), text);
    }

    void connections_data()
    {
        QTest::addColumn<std::optional<int>>("active");
        QTest::addColumn<std::optional<int>>("max");
        QTest::addColumn<std::optional<QString>>("text");
        // A missing active count reads as 0, giving "0 / 2". A missing maximum is different: there
        // is nothing to compare with, and the result is an empty optional instead of a text.
        QTest::addRow("no active count") << std::optional<int>() << std::optional(2)
                                         << std::optional<QString>(u"0 / 2"_s);
        QTest::addRow("both") << std::optional(1) << std::optional(3) << std::optional<QString>(u"1 / 3"_s);
        QTest::addRow("no maximum: no row") << std::optional(1) << std::optional<int>() << std::optional<QString>();
    }
    void connections()
    {
        QFETCH(std::optional<int>, active);
        QFETCH(std::optional<int>, max);
        QFETCH(std::optional<QString>, text);
        AccountInfo info;
        info.activeConnections = active;
        info.maxConnections = max;
        QCOMPARE(SettingsRules::connections(info), text);
    }

    void versionText_data()
    {
        QTest::addColumn<QString>("shortVersion");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        // Each part has its own fallback: an empty build becomes 1 and an empty version becomes
        // 1.0, so "2.3" with no build gives "2.3 (1)".
        QTest::addRow("no build") << "2.3"
                                  << ""
                                  << "2.3 (1)";
        QTest::addRow("neither") << ""
                                 << ""
                                 << "1.0 (1)";
        QTest::addRow("both") << "0.1"
                              << "7"
                              << "0.1 (7)";
    }
    void versionText()
    {
        QFETCH(QString, shortVersion);
        QFETCH(QString, build);
        QFETCH(QString, text);
        QCOMPARE(SettingsRules::versionText(shortVersion, build), text);
    }

    void options()
    {
        Tr::setEnglish(false);
        const auto formats = SettingsRules::liveFormatOptions();
        QCOMPARE(formats.size(), 3);
        QCOMPARE(formats[1].value, QVariant(QStringLiteral("ts")));
        QCOMPARE(formats[1].text, QStringLiteral("MPEG-TS (le plus compatible)"));
        // The decimal separator follows the language too: 1500 ms is written "1,5 s" in French.
        QCOMPARE(SettingsRules::bufferOptions()[1].text, QStringLiteral("Normale (1,5 s)"));
        Tr::setEnglish(true);
        const auto buffers = SettingsRules::bufferOptions();
        QList<int> values;
        for (const auto &option : buffers)
            values.append(option.value.toInt());
        // The values are milliseconds and their order is the order shown, so index 3 is 6000 and
        // reads "6 s". The extra parentheses keep the preprocessor from splitting the braced list
        // at its commas.
        QCOMPARE(values, (QList<int> { 1000, 1500, 3000, 6000 }));
        QCOMPARE(buffers[3].text, QStringLiteral("Very long (6 s)"));
        QCOMPARE(SettingsRules::liveFormatOptions()[0].text, QStringLiteral("Automatic"));
    }

    void legalTexts()
    {
        // The line counts and the names checked here must hold in both languages. English comes
        // last, and the two titles compared after the loop rely on that.
        for (const bool english : { false, true }) {
            Tr::setEnglish(english);
            const auto blocks = LegalTexts::blocks();
            QCOMPARE(blocks.size(), 4);
            // Two line breaks make three lines; the next block, with one break, has two.
            QCOMPARE(blocks[0].body.count(QLatin1Char('\n')), 2);
            QCOMPARE(blocks[1].body.count(QLatin1Char('\n')), 1);
            // True of this build: the keychain it really uses, and the engine it really plays with.
            QVERIFY(blocks[0].body.contains(QStringLiteral("Secret Service")));
            QVERIFY(!blocks[0].body.contains(QStringLiteral("Apple")));
            QVERIFY(blocks[2].title.endsWith(QStringLiteral("libVLC")));
            QVERIFY(blocks[2].body.contains(QStringLiteral("LGPL 2.1")));
            // The source address is never cut across two lines (as it was right after "https://").
            const QString &body = blocks[2].body;
            // Strictly above 0: the address must be present and must have some text before it.
            const qsizetype from = body.indexOf(QStringLiteral("https:"));
            QVERIFY(from > 0);
            QTextBoundaryFinder lines(QTextBoundaryFinder::Line, body);
            lines.setPosition(from);
            // From the start of the address, the next place where a line may break has to be the
            // end of the text. A break allowed inside the address, or any text after it, would
            // give a smaller position.
            QCOMPARE(lines.toNextBoundary(), body.size());
        }
        QCOMPARE(LegalTexts::pageTitle(), QStringLiteral("Licenses and privacy"));
        QCOMPARE(LegalTexts::blocks()[3].title, QStringLiteral("Sora and Manrope fonts"));
    }
};

// The rules need no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestSettingsRules)
#include "tst_settingsrules.moc"
