/*
 * Turns the typed fields into a source, or into the message to show instead. check() follows one
 * path by mode, and both paths try the pasted address as an Xtream link before reading it as their
 * own kind.
 */
#include "setupform.h"

#include "text/tr.h"

SetupForm::Checked SetupForm::check(Mode mode) const
{
    return mode == Mode::Playlist ? checkPlaylist() : checkXtream();
}

SetupForm::Checked SetupForm::checkPlaylist() const
{
    const QString url = playlistURL.trimmed();
    // Case is ignored, so "HTTP" passes too; an empty field stops here.
    if (!url.toLower().startsWith(u"http"))
        return { std::nullopt, playlistMessage() };
    if (std::optional<XtreamAccount> account = XtreamAccount::fromPlaylistURL(url))
        return { Source::xtream(*account), {} };
    // A guide field left blank or holding only spaces becomes no guide, not an empty address.
    const QString guide = epgURL.trimmed();
    return { Source::playlist(url, guide.isEmpty() ? std::nullopt : std::optional(guide)), {} };
}

SetupForm::Checked SetupForm::checkXtream() const
{
    // A full link in the server field wins over whatever the user name and password fields hold.
    if (std::optional<XtreamAccount> account = XtreamAccount::fromPlaylistURL(server))
        return { Source::xtream(*account), {} };
    const XtreamAccount account { XtreamAccount::normalizeServer(server), username.trimmed(), password.trimmed() };
    if (!account.isComplete())
        return { std::nullopt, xtreamMessage() };
    return { Source::xtream(account), {} };
}

QString SetupForm::playlistMessage()
{
    return Tr::pick(QStringLiteral("Colle l'adresse complète de ta playlist (elle commence par http)."),
        QStringLiteral("Paste the full address of your playlist (it starts with http)."));
}

QString SetupForm::xtreamMessage()
{
    return Tr::pick(QStringLiteral("Remplis le serveur, le nom d'utilisateur et le mot de passe."),
        QStringLiteral("Fill in the server, username and password."));
}
