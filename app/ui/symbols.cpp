/*
 * Translates the symbol names used by the screens into ligature names of the icon font. Two
 * constant collections hold the data: a map from symbol to icon, and a set of symbols that need a
 * slash drawn over their icon. A caller asks for the ligature and the slash separately with the
 * same name, since the ligature alone does not tell "star" from "star.slash". Nothing changes
 * after the collections are built, so the answers do not depend on the order of calls.
 */
#include "symbols.h"

#include <QHash>
#include <QSet>

namespace
{

// The map is built on the first call, and C++ makes that initialisation thread-safe; later calls
// return the same object. Several symbols may share an icon, as "rectangle.stack" and
// "rectangle.stack.fill" both give "video_library", so the map cannot be read backwards. Each
// symbol should appear once, because a repeated key would keep just one of its icons.
const QHash<QString, QString> &table()
{
    // Closest icon of the icon font for each symbol the screens use, plus the back chevron.
    static const QHash<QString, QString> map {
        { QStringLiteral("antenna.radiowaves.left.and.right"), QStringLiteral("settings_input_antenna") },
        { QStringLiteral("arrow.clockwise"), QStringLiteral("refresh") },
        { QStringLiteral("arrow.counterclockwise"), QStringLiteral("replay") },
        { QStringLiteral("arrow.right"), QStringLiteral("arrow_forward") },
        { QStringLiteral("arrow.up.arrow.down"), QStringLiteral("swap_vert") },
        { QStringLiteral("checkmark"), QStringLiteral("check") },
        { QStringLiteral("checkmark.circle.fill"), QStringLiteral("check_circle") },
        { QStringLiteral("chevron.down"), QStringLiteral("expand_more") },
        { QStringLiteral("chevron.left"), QStringLiteral("chevron_left") },
        { QStringLiteral("chevron.right"), QStringLiteral("chevron_right") },
        { QStringLiteral("chevron.up"), QStringLiteral("expand_less") },
        { QStringLiteral("circle.fill"), QStringLiteral("fiber_manual_record") },
        { QStringLiteral("clock.arrow.circlepath"), QStringLiteral("history") },
        { QStringLiteral("doc.text"), QStringLiteral("description") },
        { QStringLiteral("ellipsis"), QStringLiteral("more_horiz") },
        { QStringLiteral("exclamationmark.circle.fill"), QStringLiteral("error") },
        { QStringLiteral("exclamationmark.triangle.fill"), QStringLiteral("warning") },
        { QStringLiteral("eye"), QStringLiteral("visibility") },
        { QStringLiteral("eye.slash"), QStringLiteral("visibility_off") },
        { QStringLiteral("film"), QStringLiteral("movie") },
        { QStringLiteral("forward.end"), QStringLiteral("skip_next") },
        { QStringLiteral("forward.end.fill"), QStringLiteral("skip_next") },
        { QStringLiteral("gearshape.fill"), QStringLiteral("settings") },
        { QStringLiteral("globe"), QStringLiteral("language") },
        { QStringLiteral("gobackward.10"), QStringLiteral("replay_10") },
        { QStringLiteral("goforward.10"), QStringLiteral("forward_10") },
        { QStringLiteral("house.fill"), QStringLiteral("home") },
        { QStringLiteral("list.bullet"), QStringLiteral("format_list_bulleted") },
        { QStringLiteral("magnifyingglass"), QStringLiteral("search") },
        { QStringLiteral("pause.fill"), QStringLiteral("pause") },
        { QStringLiteral("person.fill"), QStringLiteral("person") },
        { QStringLiteral("play.fill"), QStringLiteral("play_arrow") },
        { QStringLiteral("play.rectangle"), QStringLiteral("ondemand_video") },
        { QStringLiteral("questionmark.circle"), QStringLiteral("help_outline") },
        { QStringLiteral("rectangle.portrait.and.arrow.right"), QStringLiteral("logout") },
        { QStringLiteral("rectangle.stack"), QStringLiteral("video_library") },
        { QStringLiteral("rectangle.stack.fill"), QStringLiteral("video_library") },
        { QStringLiteral("square.grid.2x2"), QStringLiteral("grid_view") },
        { QStringLiteral("star"), QStringLiteral("star_border") },
        { QStringLiteral("star.fill"), QStringLiteral("star") },
        { QStringLiteral("star.slash"), QStringLiteral("star_border") },
        { QStringLiteral("timer"), QStringLiteral("timer") },
        { QStringLiteral("trash"), QStringLiteral("delete") },
        { QStringLiteral("tv"), QStringLiteral("tv") },
        { QStringLiteral("wifi.exclamationmark"), QStringLiteral("wifi_off") },
        { QStringLiteral("xmark"), QStringLiteral("close") },
        { QStringLiteral("xmark.circle"), QStringLiteral("highlight_off") },
    };
    return map;
}

// Symbols the icon font has no crossed-out icon for: drawn as their icon with a slash over it.
const QSet<QString> &slashedNames()
{
    // A name added here needs its entry in the table as well, because this set supplies only the
    // slash: "star.slash" takes its "star_border" icon from there.
    static const QSet<QString> names { QStringLiteral("star.slash") };
    return names;
}

} // namespace

bool Symbols::slashed(const QString &name)
{
    // The match is exact and case-sensitive, and an unknown name gives false just like a known
    // symbol without a slash.
    return slashedNames().contains(name);
}

QString Symbols::ligature(const QString &name)
{
    // An unknown name gives an empty string, and value does not insert it, so the shared map stays
    // as it was built.
    return table().value(name);
}

QStringList Symbols::names()
{
    QStringList list = table().keys();
    // QHash returns its keys in no fixed order, which can differ from one run to the next; sorting
    // makes the list the same each time.
    list.sort();
    return list;
}
