#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>
#include <Qt>
#include <memory>

class AppModel;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;

// The whole app in a test, as a user meets it: a private home emptied for each harness (settings,
// library, stored source, caches; the keychain refuses at once, so the protected file stands in), the real root view
// loaded as the app loads it, and mouse and key input aimed at items found by object name.
//
//     AppHarness app;                                   // fresh home, nothing chosen or stored
//     QVERIFY(app.launch());                            // the window is on screen
//     QVERIFY(app.click(u"languageOption_en"_s));       // waits until it can be clicked
//     QVERIFY(app.type(u"serverField"_s, server.address()));
//     app.key(Qt::Key_Return);                          // to the item with the focus
//     QVERIFY(app.waitUntilShown(u"mainTabs"_s));
//     app.relaunch();                                   // quits, then starts again on the same home
//
// Waits end as soon as their condition holds (5 s at most); nothing depends on timing.
class AppHarness
{
public:
    AppHarness();
    ~AppHarness();
    AppHarness(const AppHarness &) = delete;
    AppHarness &operator=(const AppHarness &) = delete;

    // Loads the root view and waits until its window is exposed.
    [[nodiscard]] bool launch();
    // What the app does when it quits (the library and the window's place are written), then
    // the window, the engine and the app model go; the home stays.
    void quit();
    [[nodiscard]] bool relaunch();

    [[nodiscard]] QQuickWindow *window() const { return m_window; }
    [[nodiscard]] AppModel *model() const;
    // The private home shared by every harness of the test program.
    [[nodiscard]] static QString home();

    // The first item with that object name that is visible (with all its ancestors), else null.
    [[nodiscard]] QQuickItem *find(const QString &objectName) const;
    [[nodiscard]] bool waitUntilShown(const QString &objectName) const;
    [[nodiscard]] bool waitUntilGone(const QString &objectName) const;
    // Waits until the item is shown and enabled, then clicks its centre with the left button.
    [[nodiscard]] bool click(const QString &objectName);
    // Gives the text input in the item the keyboard focus, selects what it holds and types `text`
    // over it.
    [[nodiscard]] bool type(const QString &objectName, const QString &text);
    // A key press and release sent to the window (the item with the active focus gets it).
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A property of the named item (invalid when there is no such item).
    [[nodiscard]] QVariant property(const QString &objectName, const char *name) const;
    // The `text` of the named item.
    [[nodiscard]] QString text(const QString &objectName) const;
    // The depth of a tab's navigation stack ("home", "search"...), -1 when the tab is not shown.
    [[nodiscard]] int depth(const QString &tab) const;
    // Waits until the tab's stack has finished moving a page: a stack takes no input meanwhile.
    [[nodiscard]] bool waitUntilAtRest(const QString &tab) const;

private:
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
};
