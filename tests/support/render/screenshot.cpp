// Renders a QML file, a named component or a test page to a PNG; scripts/screenshot runs it
// under Xvfb. See --help.
#include "qmlrender.h"
#include "text/tr.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

// Turns one command line into one picture. The options are parsed and copied into the language
// settings and a QmlRender::Options, then the form of the target picks between rendering a URL and
// rendering generated component source. Either way a null image means failure, explained in error.
// The exit code is 0 when the file is written, 1 when rendering or saving fails and 2 when the
// number of targets is wrong. The plugin imports link the static QML modules into the program.
Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ShellPlugin)

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Components that reach the app model read and write test folders, never the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Renders QML to a PNG, drawn as the app draws (OpenGL; run it through scripts/screenshot, which\n"
        "starts Xvfb), with the app's fonts registered and its modules importable (Nuvoro.UI,\n"
        "Nuvoro.Model, Nuvoro.Player, Nuvoro.Screens, Nuvoro.Shell).\n\n"
        "TARGET is one of:\n"
        "  a .qml file              its root Item is sized to --width x --height (a Window root is\n"
        "                           resized); it imports what it needs itself\n"
        "  a component type name    e.g. PosterCard: drawn centred on the app background, with\n"
        "                           --props giving its properties as QML, and the standard imports\n"
        "  kit                      the kit's test page (tests/ui/pages/KitPage.qml)\n"
        "  cards                    the cards test page (tests/ui/pages/CardsPage.qml)\n\n"
        "Examples:\n"
        "  scripts/screenshot kit -o /tmp/kit.png --width 1180 --height 1400\n"
        "  scripts/screenshot PosterCard --props 'title: \"Dune\"; width: 116; badges: [\"4K\"]' -o /tmp/p.png\n"
        "  scripts/screenshot app/screens/live/LiveView.qml --lang en --width 390 --height 844\n\n"
        "The picture is taken once every image has loaded and --settle ms have passed."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("TARGET"), QStringLiteral("QML file, component type name, or test page name"));
    const QCommandLineOption out({ QStringLiteral("o"), QStringLiteral("out") },
        QStringLiteral("PNG to write (default /tmp/nuvoro-shot.png)."), QStringLiteral("file"),
        QStringLiteral("/tmp/nuvoro-shot.png"));
    const QCommandLineOption width(QStringLiteral("width"), QStringLiteral("Width in points (default 390)."),
        QStringLiteral("n"), QStringLiteral("390"));
    const QCommandLineOption height(QStringLiteral("height"), QStringLiteral("Height in points (default 844)."),
        QStringLiteral("n"), QStringLiteral("844"));
    const QCommandLineOption props(
        QStringLiteral("props"), QStringLiteral("Properties of a named component, as QML."), QStringLiteral("qml"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Interface language, fr or en (default fr)."),
        QStringLiteral("fr|en"), QStringLiteral("fr"));
    const QCommandLineOption clock12(QStringLiteral("clock12"), QStringLiteral("English times with a 12-hour clock."));
    const QCommandLineOption settle(QStringLiteral("settle"),
        QStringLiteral("Extra wait after loading, ms (default 400)."), QStringLiteral("ms"), QStringLiteral("400"));
    const QCommandLineOption importPath(
        QStringLiteral("import-path"), QStringLiteral("Another QML import path (repeatable)."), QStringLiteral("dir"));
    // Every option has to be added before process(), which ends the program on an option it does
    // not know.
    parser.addOptions({ out, width, height, props, lang, clock12, settle, importPath });
    parser.process(app);
    // showHelp() exits with code 2 and does not return, so the target read below is the single
    // positional argument.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    // Only the exact value en selects English; any other text, fr included, gives French without a
    // complaint.
    Tr::setEnglish(parser.value(lang) == QLatin1String("en"));
    Tr::setClock24(!parser.isSet(clock12));

    QmlRender::Options options;
    // toInt() gives 0 for text that is not a number, so --width abc asks for a width of 0, not for
    // the default 390.
    options.size = { parser.value(width).toInt(), parser.value(height).toInt() };
    options.settleMs = parser.value(settle).toInt();
    options.importPaths = parser.values(importPath);

    const QString target = parser.positionalArguments().first();
    // The source folder is compiled in, so kit and cards work from whatever directory the program
    // is started in.
    const QString pages = QStringLiteral(NUVO_RENDER_SOURCE_DIR "/tests/ui/pages/");
    QString error;
    QImage image;
    // The two page names are tested first, then the .qml ending; what remains is taken as a
    // component type name. --props reaches that last branch alone and is ignored for files and
    // pages. A relative path is made absolute against the working directory, while a qrc: target
    // is already a URL and must not go through fromLocalFile().
    if (target == QLatin1String("kit"))
        image = QmlRender::renderUrl(QUrl::fromLocalFile(pages + QStringLiteral("KitPage.qml")), options, &error);
    else if (target == QLatin1String("cards"))
        image = QmlRender::renderUrl(QUrl::fromLocalFile(pages + QStringLiteral("CardsPage.qml")), options, &error);
    else if (target.endsWith(QLatin1String(".qml")))
        image = QmlRender::renderUrl(target.startsWith(QLatin1String("qrc:"))
                ? QUrl(target)
                : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()),
            options, &error);
    else
        image = QmlRender::renderSource(QmlRender::componentPage(target, parser.value(props)), options, &error);
    if (image.isNull()) {
        std::fprintf(stderr, "screenshot: %s\n", qPrintable(error));
        return 1;
    }
    // No format is passed, so save() picks it from the suffix: a name ending in .jpg asks for a
    // JPEG, and one without a known suffix fails here.
    if (!image.save(parser.value(out))) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(parser.value(out)));
        return 1;
    }
    std::printf("%s (%dx%d)\n", qPrintable(parser.value(out)), image.width(), image.height());
    return 0;
}
