pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.Screens
import Nuvoro.UI

// The favourite menu of a channel row: one entry adding or removing the channel.
NuvoMenu {
    id: menu

    required property LiveController controller
    property int row: -1
    property var action: ({})

    objectName: "liveFavoriteMenu"

    function openFor(row, item, x, y) {
        menu.row = row;
        menu.action = menu.controller.favoriteAction(row);
        menu.popup(item, x, y);
        entry.forceActiveFocus();
    }

    NuvoMenuItem {
        id: entry

        objectName: "liveFavoriteToggle"
        text: menu.action.title ?? ""
        systemImage: menu.action.icon ?? "star"
        symbolColor: Theme.gold
        onTriggered: menu.controller.toggleFavorite(menu.row)
    }
}
