/*
 * Turns the app model's live catalogue into what a live channel screen binds to: group chips, a
 * selected group, its channels in a list model and a display state. Signals from the app model,
 * the library and the settings end in refresh, which rebuilds chips and rows, or in updateDisplay,
 * which recomputes the state. A user's choice enters through setSelection and also reaches
 * refresh. Chips are rebuilt before the selection is checked against them, and rows are set before
 * groupChanged, because title, count and hint are computed from both.
 */
#include "livecontroller.h"

#include "appmodel.h"
#include "text/tr.h"

LiveController::LiveController(QObject *parent)
    : LiveController(AppModel::instance(), parent)
{
}

LiveController::LiveController(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_model(new ChannelListModel(app, this))
{
    connect(m_app, &AppModel::liveChanged, this, &LiveController::onLiveChanged);
    connect(m_app, &AppModel::liveLoadingChanged, this, &LiveController::updateDisplay);
    connect(m_app, &AppModel::liveErrorChanged, this, &LiveController::updateDisplay);
    // Favourites and history decide whether their chips exist and what those groups list, so a
    // change in either rebuilds both chips and rows.
    connect(m_app->library(), &LibraryStore::favoritesChanged, this, &LiveController::refresh);
    connect(m_app->library(), &LibraryStore::historyChanged, this, &LiveController::refresh);
    connect(m_app->settings(), &SettingsStore::hideAdultChanged, this, &LiveController::refresh);
    // Starts from the catalogue already loaded, so a later liveChanged with the same number of
    // channels isn't taken for a new catalogue and leaves the selection alone.
    if (m_app->live())
        m_channelCount = m_app->live()->channels.size();
    refresh();
    updateDisplay();
}

QVariantMap LiveController::texts()
{
    return {
        { QStringLiteral("navigationTitle"), Tr::pick(QStringLiteral("TV en direct"), QStringLiteral("Live TV")) },
        { QStringLiteral("loading"),
            Tr::pick(QStringLiteral("Chargement des chaînes…"), QStringLiteral("Loading channels…")) },
        { QStringLiteral("errorTitle"),
            Tr::pick(QStringLiteral("Impossible de charger les chaînes"), QStringLiteral("Couldn't load channels")) },
        { QStringLiteral("retry"), Tr::pick(QStringLiteral("Réessayer"), QStringLiteral("Retry")) },
        { QStringLiteral("emptyTitle"), Tr::pick(QStringLiteral("Aucune chaîne"), QStringLiteral("No channels")) },
        { QStringLiteral("emptyMessage"),
            Tr::pick(QStringLiteral("Ta source ne contient pas de chaînes en direct."),
                QStringLiteral("Your source has no live channels.")) },
    };
}

QVariantList LiveController::chipList() const
{
    QVariantList list;
    list.reserve(m_chips.size());
    for (const LiveRules::Chip &chip : m_chips) {
        list.append(QVariantMap {
            { QStringLiteral("id"), chip.id },
            { QStringLiteral("title"), chip.title },
            { QStringLiteral("icon"), chip.icon },
        });
    }
    return list;
}

void LiveController::select(const QString &id)
{
    setSelection(id);
}

void LiveController::setSelection(const std::optional<QString> &selection)
{
    // Having no selection differs from selecting the empty id, so moving between those two passes
    // this check. Equal values stop here and cause no second rebuild of the rows.
    if (selection == m_selection)
        return;
    m_selection = selection;
    // At this signal the list model still holds the previous group. Title, count and hint follow
    // with groupChanged, once refresh has replaced the rows.
    Q_EMIT selectionChanged();
    refresh();
}

QString LiveController::title() const
{
    // When the last favourite goes while favourites are selected, the chip disappears but the
    // selection stays, so this falls back to the generic title.
    return LiveRules::title(m_chips, m_selection);
}

QString LiveController::countText() const
{
    return LiveRules::countText(m_model->rowCount());
}

QString LiveController::hint() const
{
    return m_model->rowCount() == 0 ? LiveRules::emptyHint(m_selection) : QString();
}

QString LiveController::errorText() const
{
    return m_app->liveErrorText();
}

void LiveController::appear()
{
    fixSelection();
}

void LiveController::fixSelection()
{
    // Without a catalogue the chips hold no provider category, so a repair now would throw away a
    // valid category selection.
    if (!m_app->live())
        return;
    setSelection(LiveRules::repaired(m_chips, m_selection));
}

// Only a change in the number of channels repairs the selection; a favourite removed or the adult
// setting switched on leaves it until the screen is shown again.
void LiveController::onLiveChanged()
{
    // Must come before fixSelection, which compares the selection with the chips rebuilt here.
    refresh();
    updateDisplay();
    std::optional<qsizetype> count;
    if (m_app->live())
        count = m_app->live()->channels.size();
    // No catalogue and a catalogue of zero channels count as different. Going from 120 channels to
    // none loaded and back to 120 passes this test twice, but the first time fixSelection returns
    // early.
    if (count != m_channelCount) {
        m_channelCount = count;
        fixSelection();
    }
}

QList<LiveChannel> LiveController::groupChannels() const
{
    if (m_selection == LiveRules::favoritesId)
        return m_app->favoriteChannels();
    if (m_selection == LiveRules::recentId)
        return m_app->recentChannels();
    // The empty id isn't caught here: it goes on to the last return and filters on the empty
    // category. Only a missing selection or the "all" group asks for no filter.
    if (!m_selection || m_selection == LiveRules::allId)
        return m_app->visibleChannels(std::nullopt);
    return m_app->visibleChannels(m_selection);
}

void LiveController::refresh()
{
    QList<Category> categories;
    if (m_app->live())
        categories = m_app->visible(m_app->live()->categories);
    QList<LiveRules::Chip> chips
        = LiveRules::chips(!m_app->favoriteChannels().isEmpty(), !m_app->recentChannels().isEmpty(), categories);
    // An unchanged list sends no signal, so a favourite added to an already present group doesn't
    // make the view rebuild its chips.
    if (chips != m_chips) {
        m_chips = std::move(chips);
        Q_EMIT chipsChanged();
    }
    // Rows go in before groupChanged, since the count and hint read the model's row count when
    // that signal makes them update.
    m_model->setChannels(groupChannels());
    Q_EMIT groupChanged();
}

void LiveController::updateDisplay()
{
    const auto &live = m_app->live();
    // The emptiness test reads the catalogue only after checking that there is one. It uses the
    // unfiltered channels, so a catalogue whose channels are all hidden still gives Channels, and
    // the hint explains the empty list.
    const auto shown = LiveRules::state(
        live.has_value(), m_app->liveLoading(), m_app->liveError().has_value(), live && !live->channels.isEmpty());
    // Converted by number: State and Display must list the same values in the same order. Channels
    // is 2 in both; inserting a value in just one of them would show the wrong screen.
    const auto display = Display(int(shown));
    // The error text may change while the state stays Failed.
    m_display = display;
    Q_EMIT displayChanged();
}

void LiveController::play(int row)
{
    // A row for which the model gives no channel does nothing.
    if (const auto channel = m_model->channelAt(row))
        m_app->play(*channel, m_model->channels());
}

bool LiveController::isFavorite(int row) const
{
    const auto channel = m_model->channelAt(row);
    return channel && m_app->library()->data().isFavorite(channel->id);
}

QVariantMap LiveController::favoriteAction(int row) const
{
    // A row without a channel gets the "add" entry too, because isFavorite answers false for it.
    if (isFavorite(row))
        return { { QStringLiteral("title"),
                     Tr::pick(QStringLiteral("Retirer des favoris"), QStringLiteral("Remove from favorites")) },
            { QStringLiteral("icon"), QStringLiteral("star.slash") } };
    return { { QStringLiteral("title"),
                 Tr::pick(QStringLiteral("Ajouter aux favoris"), QStringLiteral("Add to favorites")) },
        { QStringLiteral("icon"), QStringLiteral("star") } };
}

void LiveController::toggleFavorite(int row)
{
    if (const auto channel = m_model->channelAt(row))
        m_app->toggleFavorite(channel->ref(m_app->categoryName(channel->categoryId)));
}

void LiveController::retry()
{
    // Neither kept nor cancelled: the app model publishes the outcome.
    m_app->loadLive(true);
}
