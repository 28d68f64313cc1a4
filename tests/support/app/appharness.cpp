/*
 * Runs the application inside a test process and drives it with synthetic input. The first use of
 * home() redirects the process to a private folder, and the constructor empties that folder before
 * launch() builds an engine and window. Lookups walk the item tree of the current window, and the
 * waiting and input methods repeat those lookups while events are processed. quit() tears down the
 * window, engine and model but leaves the folder, so relaunch() starts again from what was stored.
 */
#include "appharness.h"

#include "appmodel.h"
#include "lang.h"
#include "lifecyclesaves.h"
#include "qmlwarnings.h"
#include "shellwindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Nuvoro_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

namespace
{

constexpr int waitMs = 5000;

// An item counts as shown when it and its ancestors are visible with an opacity above zero, so one
// halfway through a fade already counts.
bool shown(const QQuickItem *item)
{
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (!i->isVisible() || i->opacity() <= 0)
            return false;
    }
    return true;
}

// Depth first, parent before children: with duplicate names, the first shown match in tree order
// wins.
QQuickItem *findIn(QQuickItem *root, const QString &objectName)
{
    if (root->objectName() == objectName && shown(root))
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findIn(child, objectName))
            return found;
    }
    return nullptr;
}

// The text input of an item: itself, or the first one inside it.
QQuickItem *inputIn(QQuickItem *item)
{
    if (item->flags() & QQuickItem::ItemAcceptsInputMethod)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = inputIn(child))
            return found;
    }
    return nullptr;
}

} // namespace

// The settings keep the folder they first saw for the whole process, so every harness of a test
// program shares one private home, emptied when a harness is made.
QString AppHarness::home()
{
    static QTemporaryDir dir;
    // The initialiser of a static runs once, so the environment and names are set on the first
    // call and later calls just return the path.
    static const bool prepared = [] {
        qputenv("HOME", dir.path().toLocal8Bit());
        // These variables take precedence over HOME, so leaving them set could lead the test to
        // the user's real folders.
        for (const char *name : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
            qunsetenv(name);
        // No Secret Service: the stored source goes to the protected file in the private home.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Nuvoro"));
        QCoreApplication::setApplicationName(QStringLiteral("Nuvoro"));
        ShellWindow::prepare();
        // Owned by the application object, so it outlives each quit() and relaunch() and is made
        // once per process.
        new LifecycleSaves(qGuiApp);
        return true;
    }();
    Q_UNUSED(prepared);
    return dir.path();
}

AppHarness::AppHarness()
{
    QmlWarnings::watch();
    // Must come before the first QSettings(), whose location depends on the home and the names set
    // there.
    const QString path = home();
    // QSettings objects in one process share cached keys, so deleting the file alone would not
    // reliably empty them. They are cleared and synced before the files go, and cleared once more
    // afterwards.
    QSettings().clear();
    QSettings().sync();
    for (const QString &name : QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString entry = path + u'/' + name;
        if (QFileInfo(entry).isDir())
            QDir(entry).removeRecursively();
        else
            QFile::remove(entry);
    }
    QSettings().clear();
}

AppHarness::~AppHarness()
{
    // The engine is also set after a launch() that failed, so a half-started application is torn
    // down too.
    if (m_engine)
        quit();
}

bool AppHarness::launch()
{
    // As the app's entry does, before anything is built.
    Lang::use(Lang::chosen().value_or(Lang::device()));
    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_window = ShellWindow::load(*m_engine);
    if (!m_window || !QTest::qWaitForWindowExposed(m_window))
        return false;
    m_window->requestActivate();
    return QTest::qWaitForWindowActive(m_window);
}

void AppHarness::quit()
{
    // Emits the signal by hand, since the event loop of the test goes on. The direct connection
    // runs slots living on this thread before the call returns, while the window and model still
    // exist.
    QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection);
    // Cleared before the engine goes, so find() returns null rather than searching a window that
    // is being destroyed.
    m_window = nullptr;
    // The engine goes before the model, because QML bindings may still read the model until they
    // are destroyed.
    m_engine.reset();
    delete AppModel::instance();
    // Deferred deletions of the old window's items run before the next launch.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool AppHarness::relaunch()
{
    quit();
    return launch();
}

AppModel *AppHarness::model() const
{
    return AppModel::instance();
}

QQuickItem *AppHarness::find(const QString &objectName) const
{
    return m_window ? findIn(m_window->contentItem(), objectName) : nullptr;
}

bool AppHarness::waitUntilShown(const QString &objectName) const
{
    return QTest::qWaitFor([&] { return find(objectName) != nullptr; }, waitMs);
}

// An item that is merely hidden, or a harness without a window, counts as gone too.
bool AppHarness::waitUntilGone(const QString &objectName) const
{
    return QTest::qWaitFor([&] { return find(objectName) == nullptr; }, waitMs);
}

bool AppHarness::click(const QString &objectName)
{
    QQuickItem *item = nullptr;
    const bool ready = QTest::qWaitFor(
        [&] {
            // Looked up again at each poll, since the item may be replaced while waiting. Its own
            // opacity must reach 1, so a click waits for the item's own fade-in to end.
            item = find(objectName);
            return item && item->isEnabled() && item->opacity() >= 1;
        },
        waitMs);
    if (!ready)
        return false;
    // Mouse events take window coordinates, hence the mapping: an unscaled 100x40 item at (20,
    // 300) in the scene is clicked at (70, 320).
    const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre);
    return true;
}

bool AppHarness::type(const QString &objectName, const QString &text)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = find(objectName)) && item->isEnabled(); }, waitMs))
        return false;
    // As a keyboard user reaches it: the text input inside the item (a field with its label).
    QQuickItem *input = inputIn(item);
    if (!input)
        return false;
    input->forceActiveFocus(Qt::TabFocusReason);
    if (!input->hasActiveFocus())
        return false;
    // With everything selected, the first typed character replaces the old content.
    QTest::keySequence(m_window, QKeySequence::SelectAll);
    // Empty text has no character to replace the selection, so Delete clears the field.
    if (text.isEmpty()) {
        QTest::keyClick(m_window, Qt::Key_Delete);
        return true;
    }
    for (const QChar c : text) {
        // Qt key codes for ASCII letters and digits equal the upper-case character: 'a' becomes
        // 0x41, Qt::Key_A. Other characters, such as 'é', travel only as the event's text.
        const auto code = c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, m_window, code, QString(c), Qt::NoModifier);
    }
    return true;
}

void AppHarness::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window, key, modifiers);
}

QVariant AppHarness::property(const QString &objectName, const char *name) const
{
    const QQuickItem *item = find(objectName);
    return item ? item->property(name) : QVariant();
}

QString AppHarness::text(const QString &objectName) const
{
    return property(objectName, "text").toString();
}

int AppHarness::depth(const QString &tab) const
{
    QQuickItem *item = find(QStringLiteral("tab_") + tab);
    const QObject *view = item ? item->property("view").value<QObject *>() : nullptr;
    // -1 covers a missing tab and a tab without a view; a view that has no depth property gives 0.
    return view ? view->property("depth").toInt() : -1;
}

bool AppHarness::waitUntilAtRest(const QString &tab) const
{
    return QTest::qWaitFor(
        [&] {
            QQuickItem *item = find(QStringLiteral("tab_") + tab);
            const QObject *view = item ? item->property("view").value<QObject *>() : nullptr;
            // A tab that is not shown counts as not at rest, so the wait runs on until the tab
            // appears or time is up.
            return view && !view->property("busy").toBool();
        },
        waitMs);
}
