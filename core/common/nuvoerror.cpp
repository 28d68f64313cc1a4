/*
 * Makes the errors through named factories and turns them into user text only when asked. Each
 * factory stores a kind plus, where it has one, a status code or a text, and description() picks
 * the sentence from those fields, leaving Http to httpDescription(). Since the sentence is not
 * stored, a kept error follows a later change of language, except for the network detail, which
 * was worded when the error was made.
 */
#include "nuvoerror.h"

#include "text/tr.h"

using namespace Qt::StringLiterals;

// Factories that pass only a kind leave status at 0 and text empty, so the defaulted comparison
// finds two timeout() values equal, while http(404) and http(500) differ.
NuvoError::NuvoError(Kind kind, int status, const QString &text)
    : m_kind(kind)
    , m_status(status)
    , m_text(text)
{
}

NuvoError NuvoError::http(int status)
{
    return { Kind::Http, status };
}

NuvoError NuvoError::network(const QString &detail)
{
    return { Kind::Network, 0, detail };
}

NuvoError NuvoError::accountInactive(const QString &status)
{
    return { Kind::AccountInactive, 0, status };
}

NuvoError NuvoError::badAddress()
{
    return { Kind::BadAddress };
}

NuvoError NuvoError::offline()
{
    return { Kind::Offline };
}

NuvoError NuvoError::timeout()
{
    return { Kind::Timeout };
}

NuvoError NuvoError::authRefused()
{
    return { Kind::AuthRefused };
}

NuvoError NuvoError::unexpectedResponse()
{
    return { Kind::UnexpectedResponse };
}

NuvoError NuvoError::emptyPlaylist()
{
    return { Kind::EmptyPlaylist };
}

QString NuvoError::exampleServer()
{
    return Tr::pick(QStringLiteral("http://exemple.com:8080"), QStringLiteral("http://example.com:8080"));
}

QString NuvoError::httpDescription() const
{
    // Specific codes come first and the general sentence last: 403 asks for the login details, 503
    // suggests trying later, and 302 or 418 falls through to the plain code.
    const QString n = QString::number(m_status);
    if (m_status == 401 || m_status == 403)
        return Tr::pick(u"Accès refusé par le serveur (code "_s + n + u"). Vérifie tes identifiants."_s,
            u"Access denied by the server (code "_s + n + u"). Check your login details."_s);
    if (m_status == 404)
        return Tr::pick(
            u"Adresse introuvable sur le serveur (code 404)."_s, u"Address not found on the server (code 404)."_s);
    if (m_status >= 500 && m_status <= 599)
        return Tr::pick(
            u"Le serveur du fournisseur ne répond pas correctement (code "_s + n + u"). Réessaie plus tard."_s,
            u"The provider's server isn't responding properly (code "_s + n + u"). Try again later."_s);
    return Tr::pick(
        u"Le serveur a répondu avec le code "_s + n + u"."_s, u"The server responded with code "_s + n + u"."_s);
}

QString NuvoError::description() const
{
    switch (m_kind) {
    case Kind::Http:
        return httpDescription();
    case Kind::Network:
        return Tr::pick(u"Connexion impossible : "_s, u"Couldn't connect: "_s) + m_text;
    case Kind::AccountInactive:
        // The status word goes in untranslated: "Banned" gives "Account Banned with the provider."
        // in English.
        return Tr::pick(
            u"Compte "_s + m_text + u" chez le fournisseur."_s, u"Account "_s + m_text + u" with the provider."_s);
    case Kind::BadAddress:
        return Tr::pick(u"Adresse invalide. Vérifie le serveur (exemple : "_s + exampleServer() + u")."_s,
            u"Invalid address. Check the server (example: "_s + exampleServer() + u")."_s);
    case Kind::Offline:
        return Tr::pick(u"Pas de connexion internet."_s, u"No internet connection."_s);
    case Kind::Timeout:
        return Tr::pick(u"Le serveur met trop de temps à répondre."_s, u"The server is taking too long to respond."_s);
    case Kind::AuthRefused:
        return Tr::pick(u"Identifiants refusés par le serveur."_s, u"The server rejected the login details."_s);
    case Kind::UnexpectedResponse:
        return Tr::pick(u"Réponse inattendue du serveur. Vérifie l'adresse du serveur."_s,
            u"Unexpected response from the server. Check the server address."_s);
    case Kind::EmptyPlaylist:
        return Tr::pick(u"Cette playlist ne contient aucune chaîne ni aucun film."_s,
            u"This playlist contains no channels and no movies."_s);
    }
    // Every kind returns above; without a default label the compiler can warn when a new kind has
    // no message.
    return {};
}
