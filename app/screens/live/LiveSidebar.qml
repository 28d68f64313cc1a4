pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// The groups as a vertical list at regular width: one button per chip, the selected one
// highlighted. `chips` holds { id, title, icon }; a button emits `chosen` with its chip's id.
Item {
    id: root

    property var chips: []
    property string selection
    // The empty id names a group too; only this says that nothing is selected.
    property bool hasSelection: true
    signal chosen(string id)

    // The keyboard starts from the selected chip.
    function followSelection() {
        const index = root.hasSelection ? root.chips.findIndex(chip => chip.id === root.selection) : -1;
        if (index >= 0)
            list.currentIndex = index;
    }
    onSelectionChanged: root.followSelection()
    onHasSelectionChanged: root.followSelection()
    onChipsChanged: root.followSelection()

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: Qt.rgba(1, 1, 1, 0.04)
    }

    ListView {
        id: list

        anchors.fill: parent
        anchors.margins: 1
        clip: true
        topMargin: 7
        bottomMargin: 7
        spacing: 4
        focus: true
        model: root.chips
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        delegate: NuvoButtonStyle {
            id: button

            required property var modelData
            required property int index
            readonly property bool selected: root.hasSelection && button.modelData.id === root.selection
            readonly property bool favorites: button.modelData.id === "__fav"

            objectName: "sidebarChip_" + button.modelData.id
            x: 7
            width: list.width - 14
            focus: ListView.isCurrentItem
            focusScale: 1.03
            cornerRadius: 12
            showsRing: true
            Accessible.name: button.modelData.title
            onClicked: {
                list.currentIndex = button.index;
                root.chosen(button.modelData.id);
            }

            contentItem: Rectangle {
                implicitHeight: label.implicitHeight + 20
                radius: 12
                color: button.selected ? Qt.rgba(1, 1, 1, 0.1) : "transparent"

                Row {
                    id: label

                    x: 12
                    width: parent.width - 24
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    Symbol {
                        width: 18
                        anchors.verticalCenter: parent.verticalCenter
                        name: button.modelData.icon !== "" ? button.modelData.icon : "circle.fill"
                        size: button.modelData.icon !== "" ? 13 : 6
                        font.bold: true
                        color: button.favorites ? Theme.gold : (button.selected ? Theme.accentBright : Theme.textFaint)
                    }
                    Text {
                        width: parent.width - 28
                        anchors.verticalCenter: parent.verticalCenter
                        text: button.modelData.title
                        textFormat: Text.PlainText
                        font: Fonts.face(button.selected ? "Manrope-Bold" : "Manrope-Medium", 14)
                        color: button.selected ? Theme.text : Theme.textDim
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: Theme.stroke
    }
}
