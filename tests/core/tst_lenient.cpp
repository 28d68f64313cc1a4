/*
 * Checks how the Lenient readers turn loosely typed JSON values into text, integers, flags and
 * URLs. Each data row holds raw JSON text, which the matching test places under the key k and
 * reads twice: once through QJsonObject and once through JsonDocument. The two results must agree,
 * so a rule changed in one path has to change in the other. A separate test repeats some number
 * cases under a locale with a decimal comma.
 */
#include "json/jsonfields.h"
#include "json/lenient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <clocale>

namespace
{
// Splices the raw text in unquoted, so a row for a JSON string must carry its own quotes. Text
// that doesn't parse gives an empty object, and the key then reads as missing.
QJsonObject wrap(const QByteArray &valueJson)
{
    return QJsonDocument::fromJson("{\"k\":" + valueJson + "}").object();
}

// The same value as a member of a reply parsed for the list builders; both paths read alike.
struct Member {
    explicit Member(const QByteArray &valueJson)
        : doc(JsonDocument::parse("{\"k\":" + valueJson + "}"))
    {
    }
    Lenient::Value value(std::string_view key = "k") const
    {
        // Takes the root as an object without an error check, so the text must have parsed. The
        // constructor's braces guarantee an object whenever it did.
        return jsonMember(doc.root().get_object().value_unsafe(), key);
    }
    // Held by the struct so that it outlives the reading: in Member(value).value() the temporary
    // lives until the end of the full expression, after the reader has returned.
    JsonDocument doc;
};
} // namespace

class TestLenient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void str_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        // Kept apart from the expected text because an absent value and an empty string are
        // different results; expected is only compared when this is true.
        QTest::addColumn<bool>("present");
        QTest::addRow("trimmed") << QByteArray("\"  abc \\n\"") << QStringLiteral("abc") << true;
        // The doubled backslashes leave the escapes for the JSON parser, so the reader sees the
        // real characters and must trim more than ASCII blanks.
        QTest::addRow("nbsp and u2028 trimmed")
            << QByteArray("\"\\u00a0abc\\u2028\\u0085\"") << QStringLiteral("abc") << true;
        QTest::addRow("empty") << QByteArray("\"\"") << QString() << false;
        QTest::addRow("spaces") << QByteArray("\"   \"") << QString() << false;
        // Only the lower-case word counts as absent; the next two rows keep other spellings as
        // ordinary text.
        QTest::addRow("null text") << QByteArray("\"null\"") << QString() << false;
        QTest::addRow("NULL text") << QByteArray("\"NULL\"") << QStringLiteral("NULL") << true;
        QTest::addRow("Null text") << QByteArray("\"Null\"") << QStringLiteral("Null") << true;
        QTest::addRow("json null") << QByteArray("null") << QString() << false;
        QTest::addRow("42") << QByteArray("42") << QStringLiteral("42") << true;
        QTest::addRow("-7") << QByteArray("-7") << QStringLiteral("-7") << true;
        // A whole number loses its fraction part, so 3.0 becomes 3 while 7.5 stays as it is.
        QTest::addRow("3.0") << QByteArray("3.0") << QStringLiteral("3") << true;
        QTest::addRow("7.5") << QByteArray("7.5") << QStringLiteral("7.5") << true;
        QTest::addRow("true") << QByteArray("true") << QStringLiteral("1") << true;
        // False is a present value with the text 0, not an absent one.
        QTest::addRow("false") << QByteArray("false") << QStringLiteral("0") << true;
        QTest::addRow("array") << QByteArray("[1]") << QString() << false;
        QTest::addRow("object") << QByteArray("{}") << QString() << false;
    }

    void str()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        QFETCH(bool, present);
        const auto got = Lenient::str(wrap(value), u"k");
        QCOMPARE(got.has_value(), present);
        if (present)
            QCOMPARE(*got, expected);
        QVERIFY(!Lenient::str(wrap(value), u"missing"));
        const Member member(value);
        // Catches a malformed row, which the first path would merely report as a missing key,
        // before value() relies on the parsed root.
        QVERIFY(member.doc.isValid());
        // Compares the optionals themselves, so rows without a value must be absent in both paths.
        QCOMPARE(Lenient::str(member.value()), got);
        QVERIFY(!Lenient::str(member.value("missing")));
    }

    void int64_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("present");
        QTest::addRow("12") << QByteArray("\"12\"") << qint64(12) << true;
        QTest::addRow("+7") << QByteArray("\"+7\"") << qint64(7) << true;
        QTest::addRow("padded") << QByteArray("\" 12 \"") << qint64(12) << true;
        QTest::addRow("12.9") << QByteArray("\"12.9\"") << qint64(12) << true;
        // Fractions are cut towards zero: rounding down would give -13 here.
        QTest::addRow("-12.9") << QByteArray("\"-12.9\"") << qint64(-12) << true;
        QTest::addRow("1e3") << QByteArray("\"1e3\"") << qint64(1000) << true;
        // Trailing characters refuse the whole text instead of yielding the leading 12.
        QTest::addRow("12abc") << QByteArray("\"12abc\"") << qint64(0) << false;
        QTest::addRow("12,5") << QByteArray("\"12,5\"") << qint64(0) << false;
        QTest::addRow("json 12") << QByteArray("12") << qint64(12) << true;
        QTest::addRow("json 12.9") << QByteArray("12.9") << qint64(12) << true;
        QTest::addRow("json true") << QByteArray("true") << qint64(1) << true;
        QTest::addRow("inf") << QByteArray("\"inf\"") << qint64(0) << false;
        QTest::addRow("nan") << QByteArray("\"nan\"") << qint64(0) << false;
        // Twenty digits exceed the 64-bit range, and the result is absent rather than clamped to
        // the maximum.
        QTest::addRow("too long") << QByteArray("\"99999999999999999999\"") << qint64(0) << false;
        QTest::addRow("json too long") << QByteArray("99999999999999999999") << qint64(0) << false;
        QTest::addRow("1e300") << QByteArray("\"1e300\"") << qint64(0) << false;
        // Must be read as an integer: a double would round it up to 9223372036854775808, one past
        // the range.
        QTest::addRow("max") << QByteArray("\"9223372036854775807\"") << qint64(9223372036854775807LL) << true;
    }

    void int64()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        QFETCH(bool, present);
        const auto got = Lenient::int64(wrap(value), u"k");
        QCOMPARE(got.has_value(), present);
        if (present)
            QCOMPARE(*got, expected);
        QCOMPARE(Lenient::int64(Member(value).value()), got);
    }

    // Numbers never depend on the process locale: a French decimal comma must not creep in.
    void int64UnderFrenchLocale()
    {
        // Copied at once, because a later setlocale call may overwrite the string that this query
        // returns.
        const QByteArray previous = std::setlocale(LC_ALL, nullptr);
        QVERIFY2(std::setlocale(LC_ALL, "fr_FR.UTF-8"), "fr_FR.UTF-8 is missing: scripts/setup generates it");
        // Proves the comma is really in force; otherwise the checks below would pass without
        // testing anything.
        QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray(","));
        qputenv("LC_NUMERIC", "fr_FR.UTF-8");
        // A parser bound to the locale, such as strtod, would stop at the dot and leave .9 as
        // trailing text.
        QCOMPARE(Lenient::int64(wrap("\"12.9\""), u"k"), std::optional<qint64>(12));
        QCOMPARE(Lenient::int64(wrap("\"1e3\""), u"k"), std::optional<qint64>(1000));
        QVERIFY(!Lenient::int64(wrap("\"12,9\""), u"k"));
        QCOMPARE(Lenient::parseDouble(u"7.5"), std::optional<double>(7.5));
        // Covers the other direction, where locale-bound formatting would write 7,5.
        QCOMPARE(Lenient::str(wrap("7.5"), u"k"), std::optional(QStringLiteral("7.5")));
        QCOMPARE(Lenient::int64(Member("\"12.9\"").value()), std::optional<qint64>(12));
        QCOMPARE(Lenient::str(Member("7.5").value()), std::optional(QStringLiteral("7.5")));
        std::setlocale(LC_ALL, previous.constData());
    }

    void flag_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::addRow("1") << QByteArray("\"1\"") << true;
        QTest::addRow("TRUE") << QByteArray("\"TRUE\"") << true;
        QTest::addRow("Yes") << QByteArray("\"Yes\"") << true;
        QTest::addRow("json true") << QByteArray("true") << true;
        QTest::addRow("json 1") << QByteArray("1") << true;
        QTest::addRow("0") << QByteArray("\"0\"") << false;
        QTest::addRow("false") << QByteArray("\"false\"") << false;
        QTest::addRow("no") << QByteArray("\"no\"") << false;
        // Text is matched against accepted words, not tested for being non-zero, so 2 is false.
        QTest::addRow("2") << QByteArray("\"2\"") << false;
        QTest::addRow("json false") << QByteArray("false") << false;
    }

    void flag()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        QCOMPARE(Lenient::flag(wrap(value), u"k"), expected);
        QVERIFY(!Lenient::flag(wrap(value), u"missing"));
        QCOMPARE(Lenient::flag(Member(value).value()), expected);
        QVERIFY(!Lenient::flag(Member(value).value("missing")));
    }

    void firstURL_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("expected");
        QTest::addRow("text") << QByteArray("\"http://a/b.jpg\"") << QStringLiteral("http://a/b.jpg");
        // Unlike str, the URL reader doesn't trim, so the blank hides the scheme.
        QTest::addRow("leading space") << QByteArray("\" http://a/b.jpg\"") << QString();
        // The scheme is matched case-sensitively.
        QTest::addRow("upper HTTP") << QByteArray("\"HTTP://a/b.jpg\"") << QString();
        // An array is searched in order: null, 5 and the ftp text are passed over, and the first
        // http or https text is taken.
        QTest::addRow("mixed array") << QByteArray("[null, 5, \"ftp://x\", \"https://y\"]")
                                     << QStringLiteral("https://y");
        QTest::addRow("empty array") << QByteArray("[]") << QString();
        QTest::addRow("number") << QByteArray("5") << QString();
    }

    void firstURL()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, expected);
        // Absent results become an empty string here, which is how the rows above spell no URL.
        QCOMPARE(Lenient::firstURL(wrap(value), u"k").value_or(QString()), expected);
        QCOMPARE(Lenient::firstURL(Member(value).value()).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestLenient)
#include "tst_lenient.moc"
