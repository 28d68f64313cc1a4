/*
 * Checks the player's display texts, programme progress and track menu by calling PlayerTexts
 * static functions and comparing exact results. Each test slot runs once per row of the data slot
 * that shares its name, so expected values sit in the tables and the slots stay generic. Language
 * and the 12 or 24 hour choice live in Tr as shared state that outlasts a row, so tests whose
 * output depends on them set them before calling PlayerTexts.
 */
#include "catalog/episode.h"
#include "catalog/programme.h"
#include "playertexts.h"
#include "text/tr.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using Status = VideoEngine::Status;
using Kind = PlayerTexts::MenuSection::Kind;

namespace
{
// Builds a local-time moment on one fixed day, so the expected hour texts hold whatever zone the
// machine runs in.
QDateTime at(int h, int m)
{
    return QDateTime(QDate(2026, 12, 17), QTime(h, m), Qt::LocalTime);
}
} // namespace

class TestPlayerTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its data by the _data suffix; renaming one without the other
    // leaves the test without its rows.
    void clockAndRemaining_data();
    void clockAndRemaining();
    void hour_data();
    void hour();
    void languageTexts_data();
    void languageTexts();
    void progress_data();
    void progress();
    void menu_data();
    void menu();
};

void TestPlayerTexts::clockAndRemaining_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("remaining");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 5400 - 45 leaves 5355 s, which is 1:29:15. The sign is U+2212, not an ASCII hyphen, and
    // hours appear only once there is at least one.
    QTest::addRow("45 s into 1 h 30") << 45.0 << 5400.0 << u"0:45"_s << u"\u22121:29:15"_s;
    // Both texts truncate: 59.99 shows as 0:59 and the 0.01 s left as 0:00, so they need not add
    // up to the duration.
    QTest::addRow("fraction dropped") << 59.99 << 60.0 << u"0:59"_s << u"\u22120:00"_s;
    QTest::addRow("an hour") << 3600.0 << 7200.0 << u"1:00:00"_s << u"\u22121:00:00"_s;
    QTest::addRow("past the end") << 120.0 << 100.0 << u"2:00"_s << u"\u22120:00"_s;
    // A duration of zero means the length is unknown, and the remaining text is then empty rather
    // than zero.
    QTest::addRow("unknown length") << 75.0 << 0.0 << u"1:15"_s << QString();
    // Only the clock clamps a negative position to zero. The remaining time still subtracts it: 10
    // - (-5) gives 15 s.
    QTest::addRow("negative") << -5.0 << 10.0 << u"0:00"_s << u"\u22120:15"_s;
    // A position that isn't finite counts as zero, so the full 10 s remain.
    QTest::addRow("not a number") << nan << 10.0 << u"0:00"_s << u"\u22120:10"_s;
    QTest::addRow("infinite") << inf << 0.0 << u"0:00"_s << QString();
}

void TestPlayerTexts::clockAndRemaining()
{
    QFETCH(double, position);
    QFETCH(double, duration);
    QFETCH(QString, clock);
    QFETCH(QString, remaining);
    QCOMPARE(PlayerTexts::clock(position), clock);
    QCOMPARE(PlayerTexts::remaining(position, duration), remaining);
}

void TestPlayerTexts::hour_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("clock24");
    QTest::addColumn<QDateTime>("date");
    QTest::addColumn<QString>("text");
    // clock24 is false here, yet the text is in 24 hour form: the flag matters only in English.
    QTest::addRow("French evening") << false << false << at(21, 5) << u"21:05"_s;
    QTest::addRow("French morning") << false << false << at(7, 30) << u"07:30"_s;
    QTest::addRow("English 24 h") << true << true << at(21, 5) << u"21:05"_s;
    QTest::addRow("English 12 h evening") << true << false << at(21, 5) << u"9:05 PM"_s;
    // Hour 0 must read as 12 AM in the 12 hour form, not as 0.
    QTest::addRow("English 12 h midnight") << true << false << at(0, 10) << u"12:10 AM"_s;
}

void TestPlayerTexts::hour()
{
    QFETCH(bool, english);
    QFETCH(bool, clock24);
    QFETCH(QDateTime, date);
    QFETCH(QString, text);
    Tr::setEnglish(english);
    Tr::setClock24(clock24);
    QCOMPARE(PlayerTexts::hour(date), text);
    QCOMPARE(PlayerTexts::hour(date.toUTC()), text); // shown in the device's zone
}

void TestPlayerTexts::languageTexts_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QStringList>("texts");
    // Entries are matched by position with the list built in languageTexts(), so a text added or
    // moved there must change in both rows. The empty string is the spinner text expected while a
    // live channel is buffering.
    QTest::addRow("English") << true
                             << QStringList { u"S01E03 · Pilot"_s, u"Playing in 5 s"_s, u"Opening TF1…"_s,
                                    u"Loading…"_s, QString(), u"The live stream stopped."_s,
                                    u"This channel isn't responding right now."_s,
                                    u"Can't play: the server doesn't send this video."_s, u"Play"_s, u"Pause"_s,
                                    u"+10 s"_s, u"\u221210 s"_s, u"Next  21:00  News"_s };
    QTest::addRow("French") << false
                            << QStringList { u"S01E03 · Pilot"_s, u"Lecture dans 5 s"_s, u"Ouverture de TF1…"_s,
                                   u"Chargement…"_s, QString(), u"Le direct s'est interrompu."_s,
                                   u"Cette chaîne ne répond pas pour le moment."_s,
                                   u"Lecture impossible : le serveur ne renvoie pas cette vidéo."_s, u"Lecture"_s,
                                   u"Pause"_s, u"+10 s"_s, u"\u221210 s"_s, u"Ensuite  21:00  News"_s };
}

void TestPlayerTexts::languageTexts()
{
    QFETCH(bool, english);
    QFETCH(QStringList, texts);
    Tr::setEnglish(english);
    // Without this the English row would format the next programme as 9:00 PM instead of 21:00.
    Tr::setClock24(true);
    Episode pilot;
    pilot.season = 1;
    pilot.number = 3;
    pilot.title = u"Pilot"_s;
    // Buffering gets the Pause label, like playback in progress. A jump of -10.7 truncates toward
    // zero and reads 10 s, not 11.
    const QStringList actual { PlayerTexts::episodeLine(pilot), PlayerTexts::countdownText(5),
        PlayerTexts::spinnerText(Status::Opening, true, u"TF1"_s), PlayerTexts::spinnerText(Status::Opening, false, {}),
        PlayerTexts::spinnerText(Status::Buffering, true, u"TF1"_s), PlayerTexts::errorMessage(Status::Ended, true),
        PlayerTexts::errorMessage(Status::Failed, true), PlayerTexts::errorMessage(Status::Failed, false),
        PlayerTexts::playPauseLabel(Status::Paused), PlayerTexts::playPauseLabel(Status::Buffering),
        PlayerTexts::jumpText(10), PlayerTexts::jumpText(-10.7),
        PlayerTexts::nextLine({ at(21, 0), at(22, 0), u"News"_s, {}, false }) };
    QCOMPARE(actual, texts);
}

void TestPlayerTexts::progress_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("stop");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<double>("value");
    // 15 of 60 minutes gives 0.25; the next two rows pin the result to the range 0 to 1.
    QTest::addRow("15 min into an hour") << at(20, 0) << at(21, 0) << at(20, 15) << 0.25;
    QTest::addRow("before its start") << at(20, 0) << at(21, 0) << at(19, 0) << 0.0;
    QTest::addRow("after its end") << at(20, 0) << at(21, 0) << at(22, 0) << 1.0;
    // Start and stop are equal, so a plain division would be 0 / 0; the result has to be 0.
    QTest::addRow("no length") << at(20, 0) << at(20, 0) << at(20, 0) << 0.0;
    // Clamping alone is not enough here: -30 min over -60 min would give 0.5, so a negative length
    // must be caught separately.
    QTest::addRow("stop before start") << at(21, 0) << at(20, 0) << at(20, 30) << 0.0;
}

void TestPlayerTexts::progress()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, stop);
    QFETCH(QDateTime, now);
    QFETCH(double, value);
    QCOMPARE(PlayerTexts::progress({ start, stop, u"x"_s, {}, false }, now), value);
}

void TestPlayerTexts::menu_data()
{
    QTest::addColumn<QList<MediaTrack>>("audio");
    QTest::addColumn<int>("currentAudio");
    QTest::addColumn<QList<MediaTrack>>("subtitles");
    QTest::addColumn<int>("currentSubtitle");
    QTest::addColumn<int>("aspect");
    // Per section: its kind, then the checked entries' values.
    QTest::addColumn<QList<QList<int>>>("shape");
    const QList<MediaTrack> audio { { -1, u"Off"_s }, { 1, u"English"_s }, { 2, u"French"_s } };
    const QList<MediaTrack> subs { { -1, u"Off"_s }, { 3, u"English"_s } };
    // An empty track list produces no section at all, while the picture section is present in
    // every row.
    QTest::addRow("no tracks: picture only") << QList<MediaTrack>() << -1 << QList<MediaTrack>() << -1 << 0
                                             << QList<QList<int>> { { int(Kind::Picture), 0 } };
    QTest::addRow("audio, subtitles off, fill")
        << audio << 2 << subs << -1 << 1
        << QList<QList<int>> { { int(Kind::Audio), 2 }, { int(Kind::Subtitles), -1 }, { int(Kind::Picture), 1 } };
    // Track 7 is not in the list, so the audio section still appears but with nothing checked, and
    // its row holds the kind alone.
    QTest::addRow("current track not listed") << audio << 7 << QList<MediaTrack>() << -1 << 2
                                              << QList<QList<int>> { { int(Kind::Audio) }, { int(Kind::Picture), 2 } };
}

void TestPlayerTexts::menu()
{
    QFETCH(QList<MediaTrack>, audio);
    QFETCH(int, currentAudio);
    QFETCH(QList<MediaTrack>, subtitles);
    QFETCH(int, currentSubtitle);
    QFETCH(int, aspect);
    QFETCH(QList<QList<int>>, shape);
    Tr::setEnglish(true);
    const QList<PlayerTexts::MenuSection> sections
        = PlayerTexts::menu(audio, currentAudio, subtitles, currentSubtitle, VideoEngine::AspectMode(aspect));
    // Reduces the menu to the form used in the table, so section order, section presence and check
    // marks are compared at once.
    QList<QList<int>> actual;
    for (const auto &section : sections) {
        QList<int> row { int(section.kind) };
        for (const auto &entry : section.entries) {
            if (entry.checked)
                row << entry.value;
        }
        actual << row;
    }
    QCOMPARE(actual, shape);
    // QCOMPARE leaves the function on a mismatch, so last() is reached only when the shape
    // matched, and every expected shape ends with a picture section.
    const PlayerTexts::MenuSection &picture = sections.last();
    QCOMPARE(picture.title, u"Picture"_s);
    QStringList titles;
    for (const auto &entry : picture.entries)
        titles << entry.title;
    QCOMPARE(titles, (QStringList { u"Fit"_s, u"Fill screen"_s, u"Stretched"_s }));
    if (!audio.isEmpty())
        QCOMPARE(sections.first().title, u"Audio"_s);
    // Titles follow the language at the time of the call, so the menu is built again after the
    // switch. With no audio passed, the first section is subtitles if the row has some, otherwise
    // picture.
    Tr::setEnglish(false);
    QCOMPARE(PlayerTexts::menu({}, -1, subtitles, -1, VideoEngine::AspectMode::Fit).first().title,
        subtitles.isEmpty() ? u"Image"_s : u"Sous-titres"_s);
    QCOMPARE(PlayerTexts::aspectTitle(VideoEngine::AspectMode::Fill), u"Remplir l'écran"_s);
}

// Runs the slots under a QCoreApplication, without a GUI. The moc include must follow the class,
// since Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestPlayerTexts)
#include "tst_playertexts.moc"
