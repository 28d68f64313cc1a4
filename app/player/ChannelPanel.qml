pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Nuvoro.UI
import Nuvoro.Player

// The channels of the request beside the picture: the playing one marked and scrolled into view,
// each row with its programme on air once its guide is there. A click beside the panel closes it.
FocusScope {
    id: root

    objectName: "channelPanel"
    required property PlayerController controller
    readonly property var labels: root.controller.labels

    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    MouseArea {
        anchors.fill: parent
        onClicked: root.controller.closeChannelList()
    }

    Rectangle {
        id: panel
        width: Math.min(380, root.width)
        height: root.height
        color: Qt.rgba(Theme.abyss.r, Theme.abyss.g, Theme.abyss.b, 0.94)

        // The panel's own empty area does not close it.
        MouseArea {
            anchors.fill: parent
        }
        Rectangle {
            anchors.right: parent.right
            width: 1
            height: parent.height
            color: Theme.stroke
        }

        Item {
            id: header
            x: 18
            y: 18
            width: parent.width - 36
            height: closeButton.height
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.labels.channels
                textFormat: Text.PlainText
                font: Fonts.face("Sora-SemiBold", 20)
                color: "white"
            }
            RoundIconButton {
                id: closeButton
                objectName: "closeChannelList"
                anchors.right: parent.right
                systemImage: "xmark"
                label: root.labels.closeList
                onClicked: root.controller.closeChannelList()
            }
        }

        ListView {
            id: list
            objectName: "channelList"
            x: 18
            anchors.top: header.bottom
            anchors.topMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 18
            width: parent.width - 36
            clip: true
            focus: true
            spacing: 6
            topMargin: 8
            bottomMargin: 8
            model: root.controller.channels
            keyNavigationEnabled: true
            highlightFollowsCurrentItem: false
            ScrollBar.vertical: ScrollBar {
                policy: ScrollBar.AlwaysOn
            }
            Component.onCompleted: {
                const row = root.controller.currentRow;
                if (row >= 0) {
                    list.positionViewAtIndex(row, ListView.Center);
                    list.currentIndex = row;
                } else {
                    list.currentIndex = -1;
                }
            }

            delegate: NuvoButtonStyle {
                id: entry
                required property int index
                required property string name
                required property string logo
                required property string number
                required property bool current
                required property string onAir

                objectName: "channelRow"
                x: 6
                width: list.width - 12
                focus: ListView.isCurrentItem
                focusScale: 1.03
                cornerRadius: 14
                showsRing: true
                Accessible.name: entry.name
                onClicked: root.controller.pickChannel(entry.index)
                Component.onCompleted: root.controller.channels.requestGuide(entry.index)

                contentItem: Rectangle {
                    implicitHeight: 54
                    radius: 14
                    color: entry.current ? Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.22)
                                         : Qt.rgba(1, 1, 1, 0.05)
                    Row {
                        x: 10
                        width: parent.width - 20
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Text {
                            width: 34
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignRight
                            text: entry.number
                            textFormat: Text.PlainText
                            font: Fonts.face("Manrope-SemiBold", 12)
                            color: Theme.textFaint
                        }
                        RoundedClip {
                            width: 56
                            height: 38
                            radius: 8
                            anchors.verticalCenter: parent.verticalCenter
                            Rectangle {
                                anchors.fill: parent
                                color: Qt.rgba(1, 1, 1, 0.08)
                            }
                            RemoteImage {
                                anchors.fill: parent
                                anchors.margins: 4
                                url: entry.logo !== "" ? entry.logo : undefined
                                contentMode: RemoteImage.Fit
                                maxSize: 60
                                placeholderTitle: entry.name
                                placeholderIcon: "tv"
                            }
                        }
                        Column {
                            width: parent.width - 34 - 56 - 3 * parent.spacing - (badge.visible ? badge.width + parent.spacing : 0)
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                width: parent.width
                                text: entry.name
                                textFormat: Text.PlainText
                                font: Fonts.face("Manrope-SemiBold", 14)
                                color: entry.current ? Theme.accentBright : Theme.text
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                            Text {
                                width: parent.width
                                visible: text !== ""
                                text: entry.onAir
                                textFormat: Text.PlainText
                                font: Fonts.face("Manrope-Medium", 12)
                                color: Theme.textDim
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        Badge {
                            id: badge
                            visible: entry.current
                            text: root.labels.nowPlaying
                            style: Badge.Live
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }
}
