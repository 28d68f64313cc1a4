// Not bound: Qt 6.4 refuses to build a bound header component of a ListView.
import QtQuick
import QtQuick.Controls
import Nuvoro.Model
import Nuvoro.Screens
import Nuvoro.UI

// The selected group's channels: a header with the group's title and count, the group's hint
// when it is empty, then one row per channel, created only as it scrolls into view. A new group
// starts at the top. Up and down move between rows; the menu key, a right click or a long press
// opens the favourite menu of a row.
FocusScope {
    id: root

    required property LiveController controller
    // Space at the rows' sides.
    property real leading: 20
    property real trailing: 20

    Connections {
        target: root.controller
        function onSelectionChanged() {
            list.currentIndex = 0;
            list.positionViewAtBeginning();
        }
    }

    ListView {
        id: list

        objectName: "liveRows"
        anchors.fill: parent
        focus: true
        clip: true
        topMargin: 10
        bottomMargin: 10
        spacing: 8
        model: root.controller.channels
        keyNavigationEnabled: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: ScrollBar.AsNeeded
        }

        header: Column {
            x: root.leading
            width: list.width - root.leading - root.trailing
            bottomPadding: 8

            Item {
                width: parent.width
                height: Math.max(title.height, count.height) + 4

                Text {
                    id: title

                    objectName: "liveTitle"
                    width: parent.width - count.width - 8
                    text: root.controller.title
                    textFormat: Text.PlainText
                    font: Fonts.face("Sora-SemiBold", 20)
                    color: Theme.text
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: count

                    objectName: "liveCount"
                    anchors.right: parent.right
                    anchors.baseline: title.baseline
                    text: root.controller.countText
                    textFormat: Text.PlainText
                    font: Fonts.face("Manrope-SemiBold", 12)
                    color: Theme.textFaint
                }
            }
            Text {
                objectName: "liveHint"
                visible: root.controller.hint !== ""
                width: parent.width
                topPadding: 30
                bottomPadding: 30
                text: root.controller.hint
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Medium", 14)
                color: Theme.textDim
                wrapMode: Text.Wrap
            }
        }

        delegate: NuvoButtonStyle {
            id: row

            required property var channel
            required property int index

            objectName: "liveRow_" + row.index
            x: root.leading
            width: list.width - root.leading - root.trailing
            focus: ListView.isCurrentItem
            focusScale: 1.02
            cornerRadius: 14
            showsRing: true
            Accessible.name: channelRow.guide.name
            onClicked: root.controller.play(row.index)
            onPressAndHold: favoriteMenu.openFor(row.index, row, row.width / 2, row.height / 2)

            Keys.onMenuPressed: favoriteMenu.openFor(row.index, row, row.width / 2, row.height / 2)

            contentItem: ChannelRow {
                id: channelRow

                channel: row.channel
                playing: false
            }

            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: (point, button) => favoriteMenu.openFor(row.index, row, point.position.x, point.position.y)
            }
        }
    }

    LiveFavoriteMenu {
        id: favoriteMenu

        controller: root.controller
    }
}
