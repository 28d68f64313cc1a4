/*
 * Checks the decoding of an account packaged as base64 text around a JSON object, and its loading
 * from the application's resources. The packaged() helpers build the encoded input, whole or with
 * members changed, and each row gives the account expected or an empty optional for a refusal. The
 * rows draw the line between white space, which is tidied away at the ends, and damage, which
 * refuses the whole account.
 */
#include "embeddedaccount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using OptionalAccount = std::optional<XtreamAccount>;

namespace
{

QByteArray packaged(const QJsonDocument &json)
{
    return json.toJson(QJsonDocument::Compact).toBase64();
}

// The three members of a packaged account, then any others.
QByteArray packaged(
    const QJsonValue &server, const QJsonValue &user, const QJsonValue &password, const QJsonObject &others = {})
{
    // The three members are inserted after the others, so they would replace any of the same name.
    QJsonObject object = others;
    for (const auto &[name, value] :
        { std::pair { "serveur", server }, { "utilisateur", user }, { "motdepasse", password } }) {
        // An undefined value stands for a member left out, which is how the missing user name row
        // is built.
        if (!value.isUndefined())
            object.insert(QLatin1String(name), value);
    }
    return packaged(QJsonDocument(object));
}

// Defined before the two constants below because both are built from it, and objects in one file
// are initialised in order.
const QString server = QStringLiteral("http://127.0.0.1:8080");
// Its base64 form holds "+", "/" and padding.
const QByteArray complete = packaged(server, QStringLiteral("alice"), QStringLiteral("?>?>"));
const XtreamAccount alice { server, QStringLiteral("alice"), QStringLiteral("?>?>") };

} // namespace

class TestEmbeddedAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<OptionalAccount>("expected");

        const QByteArray text = complete;
        const QJsonValue none(QJsonValue::Undefined);
        QTest::addRow("plain") << text << OptionalAccount(alice);
        QTest::addRow("line break after") << text + "\n" << OptionalAccount(alice);
        QTest::addRow("white space around") << "  \r\n\t" + text + "\r\n  " << OptionalAccount(alice);
        // White space is accepted around the text but not within it. QByteArray::fromBase64()
        // skips foreign characters by default, so a decoder relying on that default would accept
        // this row.
        QTest::addRow("broken over two lines") << text.left(8) + "\n" + text.mid(8) << OptionalAccount();
        QTest::addRow("space inside") << text.left(8) + " " + text.mid(8) << OptionalAccount();
        QTest::addRow("padding missing") << QByteArray(text).replace('=', "") << OptionalAccount();
        // This row and the one before depend on the password chosen for the complete sample:
        // without "+", "/" and "=" in the text, the replacements would change nothing.
        QTest::addRow("URL-safe alphabet") << QByteArray(text).replace('+', '-').replace('/', '_') << OptionalAccount();
        QTest::addRow("not base64") << QByteArray("not an account") << OptionalAccount();
        QTest::addRow("empty file") << QByteArray() << OptionalAccount();
        QTest::addRow("not UTF-8") << QByteArray("\xff\xfe") + text << OptionalAccount();
        // Valid base64 and valid JSON are not enough: the top level must be an object with named
        // members.
        QTest::addRow("JSON array") << packaged(
            QJsonDocument(QJsonArray { server, QStringLiteral("alice"), QStringLiteral("s3cret") }))
                                    << OptionalAccount();
        // A number is not turned into text; the account is refused.
        QTest::addRow("password as a number") << packaged(server, QStringLiteral("alice"), 1234) << OptionalAccount();
        QTest::addRow("user name missing") << packaged(server, none, QStringLiteral("s3cret")) << OptionalAccount();
        QTest::addRow("empty password") << packaged(server, QStringLiteral("alice"), QStringLiteral(""))
                                        << OptionalAccount();
        // Blank counts as empty: this password would have nothing left once trimmed.
        QTest::addRow("blank password") << packaged(server, QStringLiteral("alice"), QStringLiteral(" \n"))
                                        << OptionalAccount();
        QTest::addRow("blank server") << packaged(QStringLiteral("  "), QStringLiteral("alice"),
            QStringLiteral("s3cret")) << OptionalAccount();
        QTest::addRow("other text member ignored") << packaged(server, QStringLiteral("alice"), QStringLiteral("?>?>"),
            { { QStringLiteral("note"), QStringLiteral("x") } })
                                                   << OptionalAccount(alice);
        // Members with other names are ignored only if they hold text. One number among them
        // refuses the account, although the three needed members are right.
        QTest::addRow("other member not text")
            << packaged(server, QStringLiteral("alice"), QStringLiteral("?>?>"), { { QStringLiteral("port"), 8080 } })
            << OptionalAccount();
        QTest::addRow("names and server tidied") << packaged(
            QStringLiteral(" 127.0.0.1:8080/get.php?x=1 "), QStringLiteral(" alice\n"), QStringLiteral("\t?>?> \r\n"))
                                                 << OptionalAccount(alice);
    }

    void decode()
    {
        QFETCH(QByteArray, content);
        QFETCH(OptionalAccount, expected);
        QCOMPARE(EmbeddedAccount::decode(content), expected);
    }

    // This test carries a packaged account file in its resources, as a build of the app may.
    void loadReadsTheResource()
    {
        // These values must match the account packaged in the test's resources; change both
        // together.
        const XtreamAccount account { QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("demo-user"),
            QStringLiteral("not-a-real-password") };
        QCOMPARE(EmbeddedAccount::load(), std::optional(Source::xtream(account)));
    }
};

QTEST_GUILESS_MAIN(TestEmbeddedAccount)
#include "tst_embeddedaccount.moc"
