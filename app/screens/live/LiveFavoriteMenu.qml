pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.Screens
import Nuvoro.UI

// The favourite menu of a channel row: one entry adding or removing the channel.
Menu {
    id: menu

    required property LiveController controller
    property int row: -1
    property var action: ({})

    objectName: "liveFavoriteMenu"
    width: 260
    padding: 6

    function openFor(row, item, x, y) {
        menu.row = row;
        menu.action = menu.controller.favoriteAction(row);
        menu.popup(item, x, y);
        entry.forceActiveFocus();
    }

    background: Rectangle {
        radius: 14
        color: Theme.surface3
        border.width: 1
        border.color: Theme.stroke
    }

    MenuItem {
        id: entry

        objectName: "liveFavoriteToggle"
        onTriggered: menu.controller.toggleFavorite(menu.row)
        contentItem: Row {
            spacing: 10
            leftPadding: 8
            Symbol {
                name: menu.action.icon ?? "star"
                size: 14
                color: Theme.gold
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "liveFavoriteTitle"
                text: menu.action.title ?? ""
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 14)
                color: Theme.text
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        background: Rectangle {
            radius: 10
            color: entry.highlighted ? Theme.glassStrong : "transparent"
        }
    }
}
