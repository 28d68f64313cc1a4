/*
 * Loads the bundled font files and builds QFont objects from them by face name. `registerAll`
 * walks the face table and notes each outcome in one shared registry, which `face` and
 * `symbolFamily` then read. It has to run first: until then `face` finds nothing registered and
 * returns the system font.
 */
#include "fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace
{

// Ties a bundled file to the properties that select it once loaded; an empty `styleName` means
// selection by weight.
struct Face {
    QString file;
    QString family;
    // Sora's files carry non-standard weight numbers, so Sora is chosen by style name; Manrope's
    // weights are right and it is chosen by weight.
    QString styleName;
    QFont::Weight weight;
};

const QHash<QString, Face> &faces()
{
    static const QHash<QString, Face> table {
        { QStringLiteral("Sora-Bold"),
            { QStringLiteral("Sora-Bold.otf"), QStringLiteral("Sora"), QStringLiteral("Bold"), QFont::Bold } },
        { QStringLiteral("Sora-SemiBold"),
            { QStringLiteral("Sora-SemiBold.otf"), QStringLiteral("Sora"), QStringLiteral("SemiBold"),
                QFont::DemiBold } },
        { QStringLiteral("Manrope-Bold"),
            { QStringLiteral("Manrope-Bold.ttf"), QStringLiteral("Manrope"), {}, QFont::Bold } },
        { QStringLiteral("Manrope-SemiBold"),
            { QStringLiteral("Manrope-SemiBold.ttf"), QStringLiteral("Manrope"), {}, QFont::DemiBold } },
        { QStringLiteral("Manrope-Medium"),
            { QStringLiteral("Manrope-Medium.ttf"), QStringLiteral("Manrope"), {}, QFont::Medium } },
        { QStringLiteral("Manrope-Regular"),
            { QStringLiteral("Manrope-Regular.ttf"), QStringLiteral("Manrope"), {}, QFont::Normal } },
    };
    return table;
}

// `done` is separate from `ok` so that a failed registration is remembered and not tried again.
struct Registry {
    bool done = false;
    bool ok = false;
    QHash<QString, bool> loaded; // face name -> registered
    QString symbolFamily;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// `family` is optional and is written only when the loaded font reports a family; the symbol font
// needs this, since its family is not in the table.
bool addFile(const QString &file, QString *family = nullptr)
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/nuvoro/fonts/") + file);
    if (id < 0)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (family && !families.isEmpty())
        *family = families.first();
    return true;
}

} // namespace

bool Fonts::registerAll()
{
    Registry &r = registry();
    if (r.done)
        return r.ok;
    r.done = true;
    r.ok = true;
    for (auto it = faces().cbegin(); it != faces().cend(); ++it) {
        const bool ok = addFile(it->file);
        r.loaded.insert(it.key(), ok);
        // One failure makes the overall result false, but the loop goes on so the remaining faces
        // still load.
        r.ok = r.ok && ok;
    }
    QString symbols;
    if (addFile(QStringLiteral("MaterialIcons-Regular.ttf"), &symbols))
        r.symbolFamily = symbols;
    else
        r.ok = false;
    return r.ok;
}

QFont Fonts::face(const QString &name, qreal pixelSize, qreal letterSpacing)
{
    QFont font;
    const auto it = faces().constFind(name);
    // An unknown name borrows Manrope-Regular's entry, yet the registry is asked for the requested
    // name, so the outcome is the system font at normal weight.
    const Face face = it != faces().cend() ? *it : faces().value(QStringLiteral("Manrope-Regular"));
    if (registry().loaded.value(name)) {
        font.setFamily(face.family);
        if (!face.styleName.isEmpty())
            font.setStyleName(face.styleName);
        else
            font.setWeight(face.weight);
    } else {
        font.setWeight(face.weight); // the system font at the stated weight
    }
    // QFont needs a pixel size above zero: 0.3 rounds to 0 and is raised to 1.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QString Fonts::symbolFamily()
{
    return registry().symbolFamily;
}
