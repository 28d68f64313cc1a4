/*
 * Keeps the selected tab as a string id and derives its index from the position in `ids`.
 * Selection goes through `setTab`, which replaces unknown ids, stores the result in the settings
 * and signals the change. The shell calls `appear` to bring the stored tab back.
 */
#include "tabscontroller.h"

#include "appmodel.h"
#include "text/tr.h"

namespace
{

QVariantMap tabEntry(const QString &id, const QString &french, const QString &english, const QString &symbol)
{
    return { { QStringLiteral("id"), id }, { QStringLiteral("title"), Tr::pick(french, english) },
        { QStringLiteral("symbol"), symbol } };
}

} // namespace

TabsController::TabsController(QObject *parent)
    : QObject(parent)
    , m_model(AppModel::instance())
    , m_tabs {
        tabEntry(
            QStringLiteral("home"), QStringLiteral("Accueil"), QStringLiteral("Home"), QStringLiteral("house.fill")),
        tabEntry(QStringLiteral("live"), QStringLiteral("TV"), QStringLiteral("Live TV"), QStringLiteral("tv")),
        tabEntry(QStringLiteral("movies"), QStringLiteral("Films"), QStringLiteral("Movies"), QStringLiteral("film")),
        tabEntry(QStringLiteral("series"), QStringLiteral("Séries"), QStringLiteral("Series"),
            QStringLiteral("rectangle.stack.fill")),
        tabEntry(QStringLiteral("search"), QStringLiteral("Recherche"), QStringLiteral("Search"),
            QStringLiteral("magnifyingglass")),
    }
{
}

QStringList TabsController::ids()
{
    // Same order as `m_tabs`, since `index` and `selectIndex` count positions in this list:
    // "movies" is 2 in both.
    return { QStringLiteral("home"), QStringLiteral("live"), QStringLiteral("movies"), QStringLiteral("series"),
        QStringLiteral("search") };
}

int TabsController::index() const
{
    return int(ids().indexOf(m_tab));
}

void TabsController::setTab(const QString &id)
{
    const QString next = ids().contains(id) ? id : QStringLiteral("home");
    if (next == m_tab)
        return;
    m_tab = next;
    m_model->settings()->setLastTab(m_tab);
    Q_EMIT tabChanged();
}

void TabsController::selectIndex(int index)
{
    // An index outside the list leaves the selection as it is.
    if (index >= 0 && index < ids().size())
        setTab(ids().at(index));
}

bool TabsController::appear()
{
    // Going through `setTab` means a stored id that is not in the list ends as home.
    setTab(m_model->settings()->lastTab());
    if (!m_model->takeReopenSettings())
        return false;
    setTab(QStringLiteral("home"));
    return true;
}
