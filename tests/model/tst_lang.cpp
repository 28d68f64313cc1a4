/*
 * Checks how the interface language is chosen, taken from the device, applied and stored, and how
 * the region decides between a 12-hour and a 24-hour clock. The tests share the stored settings,
 * emptied before each row, and the language and clock held by Tr, which the tests that read them
 * set first. The device's preferences come from environment variables, so main() sets these before
 * it creates the application.
 */
#include "isolatedhome.h"
#include "lang.h"
#include "text/tr.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTest>

using OptionalText = std::optional<QString>;

class TestLang : public QObject
{
    Q_OBJECT

    IsolatedHome m_home;

private Q_SLOTS:
    // Runs before each row, so a key stored by one row cannot count as present in the next.
    void init() { QSettings().clear(); }

    void chosen_data()
    {
        QTest::addColumn<QVariant>("override"); // "NuvoroLang"; invalid: not stored
        QTest::addColumn<QVariant>("choice"); // "appLanguage"
        QTest::addColumn<OptionalText>("expected");

        QTest::addRow("fresh install") << QVariant() << QVariant() << OptionalText();
        QTest::addRow("French chosen") << QVariant() << QVariant(QStringLiteral("fr"))
                                       << OptionalText(QStringLiteral("fr"));
        QTest::addRow("English chosen") << QVariant() << QVariant(QStringLiteral("en"))
                                        << OptionalText(QStringLiteral("en"));
        // An unsupported code counts as no choice at all; it does not fall back to a language
        // here.
        QTest::addRow("unknown code") << QVariant() << QVariant(QStringLiteral("de")) << OptionalText();
        // Stored codes are matched by case, unlike the device's preferences, where "EN-GB" is
        // recognised.
        QTest::addRow("code in capitals") << QVariant() << QVariant(QStringLiteral("EN")) << OptionalText();
        QTest::addRow("override wins") << QVariant(QStringLiteral("en")) << QVariant(QStringLiteral("fr"))
                                       << OptionalText(QStringLiteral("en"));
        // The override is looked at first and, once present, settles the result: "xx" gives no
        // language even though "fr" is a valid choice.
        QTest::addRow("invalid override hides the choice")
            << QVariant(QStringLiteral("xx")) << QVariant(QStringLiteral("fr")) << OptionalText();
    }

    void chosen()
    {
        QFETCH(QVariant, override);
        QFETCH(QVariant, choice);
        QFETCH(OptionalText, expected);
        QSettings settings;
        // An invalid variant means that the key must not exist. The rows tell a missing override,
        // which lets the choice through, from a wrong one, which hides it.
        if (override.isValid())
            settings.setValue(QStringLiteral("NuvoroLang"), override);
        if (choice.isValid())
            settings.setValue(QStringLiteral("appLanguage"), choice);
        QCOMPARE(Lang::chosen(), expected);
    }

    void deviceFrom_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<QString>("expected");

        // The first supported language wins, not the first in the list: German is passed over and
        // "fr-CA" gives "fr" before "en-US" is reached.
        QTest::addRow("German, Canadian French, US English")
            << QStringList { QStringLiteral("de-DE"), QStringLiteral("fr-CA"), QStringLiteral("en-US") }
            << QStringLiteral("fr");
        QTest::addRow("English before French")
            << QStringList { QStringLiteral("en-GB"), QStringLiteral("fr-FR") } << QStringLiteral("en");
        // With nothing supported in the list the result is English.
        QTest::addRow("Spanish only") << QStringList { QStringLiteral("es-ES"), QStringLiteral("es") }
                                      << QStringLiteral("en");
        QTest::addRow("British English in capitals") << QStringList { QStringLiteral("EN-GB") } << QStringLiteral("en");
        QTest::addRow("French in capitals after Dutch")
            << QStringList { QStringLiteral("nl"), QStringLiteral("FR") } << QStringLiteral("fr");
        QTest::addRow("no preference") << QStringList() << QStringLiteral("en");
        // Entries shorter than a two-letter code must be passed over: "f" is not taken for French.
        QTest::addRow("too short to match")
            << QStringList { QStringLiteral("f"), QStringLiteral("") } << QStringLiteral("en");
    }

    void deviceFrom()
    {
        QFETCH(QStringList, preferred);
        QFETCH(QString, expected);
        QCOMPARE(Lang::deviceFrom(preferred), expected);
    }

    // The process runs with the preferred languages German, Canadian French, US English (see main).
    void deviceReadsTheSystemPreferences() { QCOMPARE(Lang::device(), QStringLiteral("fr")); }

    void clock24_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<bool>("expected");

        // The region decides, not the language: this row and the next are both English, yet only
        // the British one has a 24-hour clock.
        QTest::addRow("United States") << QStringLiteral("en_US") << false;
        QTest::addRow("United Kingdom") << QStringLiteral("en_GB") << true;
        QTest::addRow("France") << QStringLiteral("fr_FR") << true;
        QTest::addRow("Canada, French") << QStringLiteral("fr_CA") << true;
        QTest::addRow("Germany") << QStringLiteral("de_DE") << true;
        QTest::addRow("Korea") << QStringLiteral("ko_KR") << false;
        QTest::addRow("Australia") << QStringLiteral("en_AU") << false;
    }

    void clock24()
    {
        QFETCH(QString, region);
        QFETCH(bool, expected);
        QCOMPARE(Lang::clock24(QLocale(region)), expected);
    }

    void save_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("english");
        QTest::addRow("English") << QStringLiteral("en") << true;
        QTest::addRow("French") << QStringLiteral("fr") << false;
    }

    // The region (a 12-hour one here, see main) decides the clock, whatever the language.
    void save()
    {
        QFETCH(QString, code);
        QFETCH(bool, english);
        // Starts from the opposite language and the opposite clock, so the checks below cannot
        // pass unless save() sets both.
        Tr::setEnglish(!english);
        Tr::setClock24(true);

        Lang::save(code);
        QCOMPARE(Tr::english(), english);
        QCOMPARE(Tr::clock24(), false);
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("appLanguage")).toString(), code);
        // The system's list of languages is replaced by the one chosen, not extended.
        QCOMPARE(settings.value(QStringLiteral("AppleLanguages")).toStringList(), QStringList { code });
        // chosen() lets this key win over the stored choice, so a save must not create it.
        QVERIFY(!settings.contains(QStringLiteral("NuvoroLang")));
        QCOMPARE(Lang::chosen(), OptionalText(code));
    }

    void useOtherCodeGivesFrench()
    {
        Tr::setEnglish(true);
        // use() applies a language without storing it. A code other than English gives French
        // here, whereas deviceFrom() falls back to English.
        Lang::use(QStringLiteral("de"));
        QCOMPARE(Tr::english(), false);
        QVERIFY(!QSettings().contains(QStringLiteral("appLanguage")));
    }
};

int main(int argc, char *argv[])
{
    // The device: a 12-hour region and these preferred languages, read by Qt at first use.
    qunsetenv("LC_ALL");
    // LC_ALL would outrank this variable, hence its removal just before. A United States region
    // gives the 12-hour clock that save() expects.
    qputenv("LC_TIME", "en_US.UTF-8");
    qputenv("LANGUAGE", "de_DE:fr_CA:en_US");
    // Created after the environment is set, as Qt would otherwise read the real device's
    // preferences. That order is why this test has its own main().
    QCoreApplication app(argc, argv);
    TestLang test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lang.moc"
