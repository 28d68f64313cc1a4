pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// The next episode and the seconds before it starts, in the bottom trailing corner.
Item {
    id: root

    objectName: "upNextCard"
    required property PlayerController controller
    readonly property var labels: root.controller.labels

    Component.onCompleted: playButton.forceActiveFocus()

    Rectangle {
        id: card
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 20
        anchors.bottomMargin: 40
        width: Math.min(420, root.width - 40)
        height: column.implicitHeight + 40
        radius: 22
        color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.95)
        border.width: 1
        border.color: Theme.stroke

        // A fresh card slides up from the bottom edge while it fades in.
        opacity: 0
        transform: Translate {
            id: slide
            y: 80
        }
        Component.onCompleted: appear.start()
        ParallelAnimation {
            id: appear
            NumberAnimation {
                target: card
                property: "opacity"
                to: 1
                duration: 250
            }
            NumberAnimation {
                target: slide
                property: "y"
                to: 0
                duration: 250
                easing.type: Easing.OutCubic
            }
        }

        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 8

            Eyebrow {
                label: root.labels.nextEpisode
                color: Theme.accentBright
            }
            Text {
                objectName: "upNextLine"
                width: parent.width
                text: root.controller.upNextLine
                textFormat: Text.PlainText
                font: Fonts.face("Sora-SemiBold", 18)
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Text {
                objectName: "upNextCountdown"
                text: root.controller.countdownText
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Medium", 13)
                color: Theme.textDim
            }
            Item {
                width: parent.width
                height: buttons.implicitHeight + 4
                Row {
                    id: buttons
                    anchors.bottom: parent.bottom
                    spacing: 10
                    PillButton {
                        id: playButton
                        objectName: "upNextPlay"
                        title: root.labels.play
                        systemImage: "play.fill"
                        primary: true
                        onClicked: root.controller.playNext()
                        KeyNavigation.right: cancelButton
                    }
                    PillButton {
                        id: cancelButton
                        objectName: "upNextCancel"
                        title: root.labels.cancel
                        onClicked: root.controller.cancelUpNext()
                        KeyNavigation.left: playButton
                    }
                }
            }
        }
    }
}
