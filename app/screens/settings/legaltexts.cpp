/*
 * Builds the title and the four blocks of the legal page as plain strings. Each call assembles
 * them anew and has Tr::pick choose between the French and the English wording, so nothing
 * translated is kept and a language change shows once a caller asks again. The notices and the
 * source address read the same in both languages, so they are constants that both wordings share
 * and a correction is made in one place.
 */
#include "legaltexts.h"

#include "text/tr.h"

namespace LegalTexts
{
namespace
{
// The works named on the page and their notices, as their licence files give them.
const QString engine = QStringLiteral("libVLC");
const QString engineNotice = QStringLiteral("© VideoLAN and VLC authors");
// Kept as the plain address; playback() passes it through unbroken() before it goes into the text.
const QString engineSource = QStringLiteral("https://code.videolan.org/videolan/vlc");
const QString filmsNotice = QStringLiteral("© Blender Foundation");
const QString filmsDomain = QStringLiteral("blender.org");
const QString soraNotice = QStringLiteral("© 2019-2020 The Sora Project Authors");
const QString manropeNotice = QStringLiteral("© 2018-2020 Mikhail Sharanda");

// An address as one unbreakable word: a word joiner after each slash, where line breaking would
// otherwise cut it (right after "https://").
QString unbroken(const QString &address)
{
    // replace() edits in place, hence the copy. "a/b" comes out as "a/", U+2060, "b", and the
    // engine's address gets four joiners, one for each slash. The result is meant for display: it
    // holds invisible characters, so it no longer equals the address it came from.
    QString text = address;
    return text.replace(QLatin1Char('/'), QStringLiteral("/\u2060"));
}

// Two line feeds split the body into three paragraphs, at the same places in both languages. The
// text tells the user where the subscription and the library are kept and where the login is sent,
// so a change to that storage has to be matched here, in both wordings.
Block privacy()
{
    return { Tr::pick(QStringLiteral("Confidentialité"), QStringLiteral("Privacy")),
        Tr::pick(QStringLiteral(
                     "Nuvoro ne collecte aucune donnée. Pas de compte Nuvoro, pas de publicité, pas de mesure "
                     "d'audience.\nTon abonnement (adresse du serveur, identifiants) est enregistré uniquement sur "
                     "cet appareil, dans le trousseau du système (Secret Service) quand il est disponible ou, à "
                     "défaut, dans un fichier que toi seul peux lire, et n'est envoyé qu'au serveur de ton "
                     "fournisseur.\nFavoris, reprises et historique restent sur cet appareil."),
            QStringLiteral("Nuvoro collects no data. No Nuvoro account, no ads, no analytics.\nYour subscription "
                           "(server address, login details) is stored only on this device, in the system keychain "
                           "(Secret Service) when one is available or, failing that, in a file only you can read, and "
                           "is only sent to your provider's server.\nFavorites, resume points and history stay on "
                           "this device.")) };
}

Block content()
{
    // Sits in the middle of a sentence in both wordings, which is why it ends with a comma and a
    // space: "© Blender Foundation, blender.org, " runs straight on into the licence. The text
    // before it must likewise end with its own separator.
    const QString credits = filmsNotice + QStringLiteral(", ") + filmsDomain + QStringLiteral(", ");
    return { Tr::pick(QStringLiteral("Contenus"), QStringLiteral("Content")),
        Tr::pick(QStringLiteral(
                     "Nuvoro est un lecteur multimédia. Il ne fournit, n'héberge et ne vend aucune chaîne, aucun "
                     "film ni aucune série. Tu es responsable des sources que tu ajoutes : utilise uniquement des "
                     "contenus auxquels tu as légalement accès.\nLa démonstration utilise une mire de test "
                     "publique (Unified Streaming), des flux de test hébergés par Mux et des films libres de droits "
                     "de la Blender Foundation : Big Buck Bunny (2008) et Tears of Steel (2012), ")
                + credits + QStringLiteral("licence Creative Commons Attribution 3.0."),
            QStringLiteral("Nuvoro is a media player. It does not provide, host or sell any channels, movies or "
                           "series. You are responsible for the sources you add: only use content you have legal "
                           "access to.\nThe demo uses a public test pattern (Unified Streaming), test streams hosted "
                           "by Mux and free-licensed films from the Blender Foundation: Big Buck Bunny (2008) and "
                           "Tears of Steel (2012), ")
                + credits + QStringLiteral("Creative Commons Attribution 3.0 license.")) };
}

Block playback()
{
    // Gives "libVLC, © VideoLAN and VLC authors", the stretch both languages share.
    const QString named = engine + QStringLiteral(", ") + engineNotice;
    // Only the lead of the title is translated, and it carries its own colon and spacing, as
    // French puts a space before the colon and English does not. The engine's name is added after
    // the choice.
    return { Tr::pick(QStringLiteral("Lecture vidéo : "), QStringLiteral("Video playback: ")) + engine,
        Tr::pick(QStringLiteral("Lecture assurée par ") + named
                + QStringLiteral(", distribué sous licence GNU LGPL 2.1. Code source : ") + unbroken(engineSource),
            QStringLiteral("Playback by ") + named
                + QStringLiteral(", distributed under the GNU LGPL 2.1 license. Source code: ")
                + unbroken(engineSource)) };
}

// Only the end of the sentence is translated. The chosen part begins with the full stop, because
// the notices before it end without one.
Block fonts()
{
    return { Tr::pick(QStringLiteral("Polices Sora et Manrope"), QStringLiteral("Sora and Manrope fonts")),
        QStringLiteral("Sora ") + soraNotice + QStringLiteral(", Manrope ") + manropeNotice
            + Tr::pick(QStringLiteral(". Licence SIL Open Font License 1.1."),
                QStringLiteral(". SIL Open Font License 1.1.")) };
}
} // namespace

// The order here is the order QML receives, as LegalPage::blocks() copies the list just as it
// comes.
QList<Block> blocks()
{
    return { privacy(), content(), playback(), fonts() };
}

QString pageTitle()
{
    return Tr::pick(QStringLiteral("Licences et confidentialité"), QStringLiteral("Licenses and privacy"));
}
} // namespace LegalTexts
