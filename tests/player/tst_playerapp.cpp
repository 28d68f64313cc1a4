#include "appharness.h"
#include "appmodel.h"
#include "mediagenerator.h"
#include "picturecheck.h"
#include "playercontroller.h"
#include "resulttest.h"
#include "sourcekeychain.h"
#include "testhttpserver.h"
#include "visibleitems.h"
#include "vlcmediaplayer.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = VideoEngine::Status;

namespace
{
constexpr int playTimeoutMs = 20000;
// A server that waits this long before answering a channel's stream.
constexpr int slowAnswerMs = 2500;

struct Channel {
    const char *name;
    const char *group;
    const char *path;
};

// Three groups: News (two channels that play, then one whose address is gone), Solo (one
// channel alone) and Slow (a channel whose server waits before answering, and one that plays).
constexpr Channel channels[] = {
    { "Channel One", "News", "/live/1.ts" },
    { "Channel Two", "News", "/live/2.ts" },
    { "Channel Gone", "News", "/live/gone.ts" },
    { "Channel Solo", "Solo", "/live/solo.ts" },
    { "Channel Slow", "Slow", "/live/slow.ts" },
    { "Channel Quick", "Slow", "/live/quick.ts" },
};
} // namespace

// The player as a person meets it in the whole app: a playlist source on the loopback, the live
// tab, a click on a channel, then clicks and keys on the player over real libVLC playback.
class TestPlayerApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void openingLineShowsUntilTheStreamPlays();
    void oneChannelDoesNotZap();
    void zapShowsNoStalePicture();
    void channelListFromEveryGroup_data();
    void channelListFromEveryGroup();
    void buttonsMenuAndPanel();
    void titleTakesTheRoomItsRowLeaves();

private:
    void openGroupChannel(const QString &group, int row);
    [[nodiscard]] PlayerController *player() const;
    [[nodiscard]] QStringList sideHues() const;
    [[nodiscard]] qsizetype requestsFor(const char *path) const;
    [[nodiscard]] QList<QQuickItem *> all(const QString &name) const;
    void clickItem(QQuickItem *item);

    QTemporaryDir m_dir;
    TestHttpServer m_server;
    std::unique_ptr<AppHarness> m_app;
};

void TestPlayerApp::initTestCase()
{
    VlcMediaPlayer::setExtraArguments({ u"--aout=adummy"_s });
    QVERIFY(m_server.isListening());
    MediaGenerator generator(m_dir.path());
    const std::optional<QString> live = generator.generate(MediaGenerator::Container::MpegTs, 30);
    QVERIFY2(live, qPrintable(generator.error()));
    QFile file(*live);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray playlist = "#EXTM3U\n";
    for (const Channel &channel : channels) {
        const QString path = QString::fromLatin1(channel.path);
        if (path.contains(u"gone"_s))
            m_server.route(path, { .status = 404, .body = "gone" });
        else
            m_server.route(path, { .body = bytes, .delayMs = path.contains(u"slow"_s) ? slowAnswerMs : 0 });
        playlist += "#EXTINF:-1 group-title=\"" + QByteArray(channel.group) + "\"," + channel.name + "\n"
            + m_server.address(path).toUtf8() + "\n";
    }
    m_server.route(u"/list.m3u"_s, { .body = playlist });
}

void TestPlayerApp::init()
{
    m_app = std::make_unique<AppHarness>();
    QSettings().setValue(u"appLanguage"_s, u"en"_s);
    QVERIFY(TestSupport::wait(SourceKeychain::save(Source::playlist(m_server.address(u"/list.m3u"_s)))));
    QVERIFY(m_app->launch());
    m_app->window()->resize(1180, 820);
    QVERIFY(m_app->waitUntilShown(u"mainTabs"_s));
    QVERIFY(m_app->click(u"tabButton_live"_s));
    QVERIFY(m_app->waitUntilShown(u"liveView"_s));
}

void TestPlayerApp::cleanup()
{
    m_app.reset();
}

void TestPlayerApp::openGroupChannel(const QString &group, int row)
{
    QVERIFY(m_app->click(u"sidebarChip_"_s + group));
    QVERIFY(m_app->click(u"liveRow_%1"_s.arg(row)));
    QVERIFY(m_app->waitUntilShown(u"playerView"_s));
}

PlayerController *TestPlayerApp::player() const
{
    QQuickItem *view = m_app->find(u"playerView"_s);
    return view ? view->property("controller").value<PlayerController *>() : nullptr;
}

// The picture's colours at mid-height near both sides, clear of the controls and the cards.
QStringList TestPlayerApp::sideHues() const
{
    return PictureCheck::probe(m_app->window()->grabWindow()).mid(1);
}

qsizetype TestPlayerApp::requestsFor(const char *path) const
{
    return std::ranges::count_if(m_server.requests(), [path](const auto &r) { return r.path == path; });
}

QList<QQuickItem *> TestPlayerApp::all(const QString &name) const
{
    return VisibleItems::named(m_app->window(), name);
}

void TestPlayerApp::clickItem(QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_app->window(), Qt::LeftButton, {}, centre.toPoint());
}

// libVLC says it buffers while the connection still waits for the server: the line stays.
void TestPlayerApp::openingLineShowsUntilTheStreamPlays()
{
    openGroupChannel(u"Slow"_s, 0);
    QVERIFY(m_app->waitUntilShown(u"playerSpinnerText"_s));
    QCOMPARE(m_app->text(u"playerSpinnerText"_s), u"Opening Channel Slow…"_s);
    QList<Status> statusesWhenGone;
    QQuickItem *line = m_app->find(u"playerSpinnerText"_s);
    const QObject watching;
    connect(line, &QQuickItem::visibleChanged, &watching, [&] {
        if (!line->isVisible())
            statusesWhenGone << player()->engine()->status();
    });
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QTRY_VERIFY(!m_app->find(u"playerSpinner"_s));
    QCOMPARE(statusesWhenGone, QList<Status> { Status::Playing });
}

// With one channel the zap keys do nothing: no new request, no rebuffering.
void TestPlayerApp::oneChannelDoesNotZap()
{
    openGroupChannel(u"Solo"_s, 0);
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QVERIFY(!m_app->find(u"nextChannel"_s));
    QVERIFY(!m_app->find(u"channelListButton"_s));
    const qsizetype asked = requestsFor("/live/solo.ts");
    QList<Status> statuses;
    const QObject watching;
    connect(
        player()->engine(), &VideoEngine::statusChanged, &watching, [&] { statuses << player()->engine()->status(); });
    m_app->key(Qt::Key_Down);
    m_app->key(Qt::Key_Up);
    // Something that does change, after the keys: the pause.
    m_app->key(Qt::Key_Space);
    QTRY_COMPARE(player()->engine()->status(), Status::Paused);
    QCOMPARE(statuses, QList<Status> { Status::Paused });
    QCOMPARE(requestsFor("/live/solo.ts"), asked);
    QCOMPARE(m_app->text(u"playerTitle"_s), u"Channel Solo"_s);
}

// The picture of the channel left never shows under the next one's title or its error card.
void TestPlayerApp::zapShowsNoStalePicture()
{
    openGroupChannel(u"Slow"_s, 1);
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QTRY_COMPARE(sideHues(), (QStringList { u"red"_s, u"yellow"_s }));

    m_app->key(Qt::Key_Down); // to the slow one, which answers late
    QCOMPARE(m_app->text(u"playerTitle"_s), u"Channel Slow"_s);
    QCOMPARE(m_app->text(u"playerSpinnerText"_s), u"Opening Channel Slow…"_s);
    QTRY_COMPARE(sideHues(), (QStringList { u"black"_s, u"black"_s }));
    QCOMPARE(player()->engine()->status(), Status::Opening);
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QTRY_COMPARE(sideHues(), (QStringList { u"red"_s, u"yellow"_s }));

    m_app->key(Qt::Key_Escape);
    QVERIFY(m_app->waitUntilGone(u"playerView"_s));
    openGroupChannel(u"News"_s, 1);
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QTRY_COMPARE(sideHues(), (QStringList { u"red"_s, u"yellow"_s }));
    m_app->key(Qt::Key_Down); // to the channel whose address is gone
    QTRY_VERIFY_WITH_TIMEOUT(m_app->find(u"errorCard"_s), playTimeoutMs);
    QCOMPARE(m_app->text(u"errorMessage"_s), u"This channel isn't responding right now."_s);
    QTRY_COMPARE(sideHues(), (QStringList { u"black"_s, u"black"_s }));
}

void TestPlayerApp::channelListFromEveryGroup_data()
{
    QTest::addColumn<QStringList>("before"); // channels played and closed first (group/row)
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("item");

    QTest::addRow("all channels") << QStringList() << u"live"_s << u"__all"_s << u"liveRow_0"_s;
    QTest::addRow("all channels, further down") << QStringList() << u"live"_s << u"__all"_s << u"liveRow_5"_s;
    QTest::addRow("a group") << QStringList() << u"live"_s << u"News"_s << u"liveRow_1"_s;
    QTest::addRow("recent channels") << QStringList { u"News/0"_s, u"News/1"_s } << u"live"_s << u"__recent"_s
                                     << u"liveRow_1"_s;
    QTest::addRow("home channel row") << QStringList() << u"home"_s << QString() << u"liveChannelsRow_card_1"_s;
    QTest::addRow("while the channel opens") << QStringList() << u"live"_s << u"Slow"_s << u"liveRow_0"_s;
}

// The list button opens the panel, whatever way the channel was opened.
void TestPlayerApp::channelListFromEveryGroup()
{
    QFETCH(QStringList, before);
    QFETCH(QString, tab);
    QFETCH(QString, group);
    QFETCH(QString, item);

    for (const QString &played : before) {
        openGroupChannel(played.section(u'/', 0, 0), played.section(u'/', 1).toInt());
        QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
        m_app->key(Qt::Key_Escape);
        QVERIFY(m_app->waitUntilGone(u"playerView"_s));
    }
    QVERIFY(m_app->click(u"tabButton_"_s + tab));
    if (!group.isEmpty())
        QVERIFY(m_app->click(u"sidebarChip_"_s + group));
    QVERIFY(m_app->click(item));
    QVERIFY(m_app->waitUntilShown(u"playerView"_s));
    const QString title = m_app->text(u"playerTitle"_s);
    // The slow channel is still opening when the button is clicked.
    if (group != u"Slow"_s)
        QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QVERIFY(m_app->click(u"channelListButton"_s));
    QVERIFY(m_app->waitUntilShown(u"channelPanel"_s));
    QVERIFY(m_app->waitUntilGone(u"playerControls"_s));
    // The playing channel is the marked one.
    QList<QQuickItem *> current = all(u"channelRow"_s);
    current.removeIf([](QQuickItem *row) { return !row->property("current").toBool(); });
    QCOMPARE(current.size(), 1);
    QCOMPARE(current.first()->property("name").toString(), title);
    m_app->key(Qt::Key_Escape);
    QVERIFY(m_app->waitUntilGone(u"channelPanel"_s));
    QVERIFY(m_app->waitUntilShown(u"playerControls"_s));
    QVERIFY(m_app->find(u"playerView"_s));
}

// Each control once, by a click or a key, and what it changes on screen.
void TestPlayerApp::buttonsMenuAndPanel()
{
    openGroupChannel(u"News"_s, 0);
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);
    QTRY_COMPARE(sideHues(), (QStringList { u"red"_s, u"yellow"_s }));

    // Play/pause.
    QVERIFY(m_app->click(u"playPause"_s));
    QTRY_COMPARE(player()->playPauseLabel(), u"Play"_s);
    QVERIFY(m_app->click(u"playPause"_s));
    QTRY_COMPARE(player()->playPauseLabel(), u"Pause"_s);

    // The next and previous channel buttons.
    QVERIFY(m_app->click(u"nextChannel"_s));
    QCOMPARE(m_app->text(u"playerTitle"_s), u"Channel Two"_s);
    QVERIFY(m_app->click(u"previousChannel"_s));
    QCOMPARE(m_app->text(u"playerTitle"_s), u"Channel One"_s);
    QTRY_COMPARE_WITH_TIMEOUT(player()->engine()->status(), Status::Playing, playTimeoutMs);

    // The options menu: the picture fills the screen, its bands above and below gone.
    // A transport stream tells its visible size a few pictures after the first: wait for it.
    int fitHeight = 0;
    QTRY_VERIFY2_WITH_TIMEOUT(
        (fitHeight = PictureCheck::litBounds(m_app->window()->grabWindow()).height()) > 600 && fitHeight < 700,
        qPrintable(QString::number(fitHeight)), playTimeoutMs);
    QVERIFY(m_app->click(u"optionsButton"_s));
    QVERIFY(m_app->waitUntilShown(u"menuEntry"_s));
    QQuickItem *fill = nullptr;
    QTRY_VERIFY([&] {
        for (QQuickItem *item : all(u"menuEntry"_s)) {
            if (item->property("title").toString() == u"Fill screen"_s)
                fill = item;
        }
        return fill != nullptr;
    }());
    QTest::qWait(300); // the menu has finished opening
    clickItem(fill);
    QVERIFY(m_app->waitUntilGone(u"menuEntry"_s));
    QTRY_VERIFY(PictureCheck::litBounds(m_app->window()->grabWindow()).height() > 800);

    // The channel panel: a row zaps and closes it.
    QVERIFY(m_app->click(u"channelListButton"_s));
    QVERIFY(m_app->waitUntilShown(u"channelPanel"_s));
    QTRY_COMPARE(m_app->property(u"channelList"_s, "count").toInt(), 3);
    QList<QQuickItem *> rows = all(u"channelRow"_s);
    std::ranges::sort(rows, [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QCOMPARE(rows.size(), 3);
    QTest::qWait(400); // the panel has finished sliding in
    clickItem(rows.at(1));
    QVERIFY(m_app->waitUntilGone(u"channelPanel"_s));
    QCOMPARE(m_app->text(u"playerTitle"_s), u"Channel Two"_s);

    // The close button.
    QVERIFY(m_app->click(u"playerClose"_s));
    QVERIFY(m_app->waitUntilGone(u"playerView"_s));
    QVERIFY(m_app->find(u"liveView"_s));
}

// On a phone the title gets what the close button, the options and the clock leave of the row,
// on a second line when one is not enough.
void TestPlayerApp::titleTakesTheRoomItsRowLeaves()
{
    m_app->window()->resize(390, 844);
    QVERIFY(m_app->waitUntilShown(u"liveChips"_s));
    QVERIFY(m_app->click(u"liveRow_1"_s)); // every channel: Channel Two
    QVERIFY(m_app->waitUntilShown(u"playerTitle"_s));
    QQuickItem *title = m_app->find(u"playerTitle"_s);
    QCOMPARE(title->property("text").toString(), u"Channel Two"_s);
    // On a phone the title is cut only where the close button and the list button stop it.
    QQuickItem *close = m_app->find(u"playerClose"_s);
    const qreal closeRight = close->mapToScene({}).x() + close->width();
    const qreal listLeft = m_app->find(u"channelListButton"_s)->mapToScene({}).x();
    const QRectF shown = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
    QCOMPARE(shown.left(), closeRight + 14);
    QCOMPARE(shown.right(), listLeft - 14);
    QCOMPARE(title->property("lineCount").toInt(), 1);
    m_app->window()->resize(1180, 820);
    QTRY_VERIFY(!title->property("truncated").toBool());
}

QTEST_MAIN(TestPlayerApp)
#include "tst_playerapp.moc"
