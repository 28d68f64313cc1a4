pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// The capsule in a list's header naming the active order; it opens a menu titled "Trier" / "Sort"
// with one row per order, the active one checked. Choosing a row emits `chosen` with its index.
NuvoButtonStyle {
    id: root

    required property int sort
    // The orders' names, in menu order.
    required property var options
    // The capsule's text: "Trier" / "Sort" in the provider order, else the active order's name.
    required property string label
    required property string menuTitle

    signal chosen(int sort)

    focusScale: 1.05
    cornerRadius: height / 2
    Accessible.name: root.label
    onClicked: menu.open()

    contentItem: Item {
        implicitWidth: row.implicitWidth + 24
        implicitHeight: row.implicitHeight + 14

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.07)
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                name: "arrow.up.arrow.down"
                size: 12
                color: Theme.textDim
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "sortLabel"
                text: root.label
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-SemiBold", 12)
                color: Theme.textDim
                maximumLineCount: 1
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    NuvoMenu {
        id: menu
        objectName: "sortMenuPopup"
        y: root.height + 6
        x: root.width - menu.width
        width: 240
        onOpened: menu.currentIndex = root.sort + 1

        MenuItem {
            enabled: false
            contentItem: Text {
                text: root.menuTitle
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Bold", 12)
                color: Theme.textFaint
                leftPadding: 8
            }
            background: Item {}
        }

        Repeater {
            model: root.options
            delegate: NuvoMenuItem {
                id: option
                required property int index
                required property string modelData
                objectName: "sortOption" + option.index
                text: option.modelData
                systemImage: "checkmark"
                symbolColor: Theme.accentBright
                symbolShown: option.index === root.sort
                onTriggered: root.chosen(option.index)
            }
        }
    }
}
