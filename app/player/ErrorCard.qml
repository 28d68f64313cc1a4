pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// Why playback stopped, with retry and close.
Item {
    id: root

    objectName: "errorCard"
    required property string message
    required property var labels
    signal retry
    signal close

    Component.onCompleted: retryButton.forceActiveFocus()

    // Clicks on the card stay on the card.
    MouseArea {
        anchors.fill: card
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(460, root.width - 40)
        height: column.implicitHeight + 56
        radius: 24
        color: Qt.rgba(Theme.surface.r, Theme.surface.g, Theme.surface.b, 0.96)
        border.width: 1
        border.color: Qt.rgba(Theme.onAir.r, Theme.onAir.g, Theme.onAir.b, 0.5)

        Column {
            id: column
            anchors.centerIn: parent
            width: parent.width - 56
            spacing: 12

            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "exclamationmark.triangle.fill"
                size: 30
                color: Theme.onAir
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.labels.interrupted
                textFormat: Text.PlainText
                font: Fonts.face("Sora-SemiBold", 20)
                color: "white"
                wrapMode: Text.Wrap
            }
            Text {
                objectName: "errorMessage"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: root.message
                textFormat: Text.PlainText
                font: Fonts.face("Manrope-Regular", 14)
                color: Theme.textDim
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: buttons.implicitHeight + 6
                Row {
                    id: buttons
                    anchors.bottom: parent.bottom
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 12
                    PillButton {
                        id: retryButton
                        objectName: "errorRetry"
                        title: root.labels.retry
                        systemImage: "arrow.clockwise"
                        primary: true
                        onClicked: root.retry()
                        KeyNavigation.right: closeButton
                    }
                    PillButton {
                        id: closeButton
                        objectName: "errorClose"
                        title: root.labels.close
                        onClicked: root.close()
                        KeyNavigation.left: retryButton
                    }
                }
            }
        }
    }
}
